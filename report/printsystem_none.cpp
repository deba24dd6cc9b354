#include "report/printsystem.h"

namespace vantorel {

namespace {

// No print system to ask beyond Qt's printer (Windows's spooler answers through it).
class SilentPrintSystem final : public PrintSystem {
public:
    QString reachable(int) const override { return {}; }
    QString refusal(const QString&) const override { return {}; }
    int newestJob(const QString&) const override { return -1; }
    QString handOverError() const override { return {}; }
};

}  // namespace

std::unique_ptr<PrintSystem> systemPrintSystem()
{
    return std::make_unique<SilentPrintSystem>();
}

}  // namespace vantorel
