#pragma once

#include <memory>

namespace vantorel {

class MainWindow;

// What every start of the program sets up on the application before its window: the
// clean-up of unfinished files on a signal, the font substitutes, the style and the
// window icon. Called once the QApplication exists.
void prepareApplication();

// The main window with the system's beep and boxes, clock and print dialog, as main()
// starts it; the start-up benchmark starts the same, so that it times what a user
// waits for.
class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    MainWindow& window();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace vantorel
