#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <span>
#include <string_view>

class QEvent;
class QLabel;
class QWidget;

namespace vantorel {

// Where the status-bar hint of a control comes from when the pointer moves over it.
enum class HintSource {
    None,      // leaves the panel as it is
    Fixed,     // the rule's text
    Empty,     // clears the panel
    Computed,  // what the rule's function says at that moment (a field's hint for the shape in use)
};

enum class NoteEffect { None, Show, Hide };

// What pointer movement over one control does.
struct PointerRule {
    HintSource hint = HintSource::None;
    std::string_view text = {};
    std::function<QString()> computed = {};
    QLabel* note = nullptr;  // the note shown or hidden
    NoteEffect noteEffect = NoteEffect::None;
};

// The red remarks lblNote1 and lblNote2 inside the frames of factor pages B and C. The
// pointer over some of the page's options shows a note, over others (and over the
// frame's own background) hides it, and over the rest leaves it as it is.
struct NoteRule {
    std::string_view name;  // objectName
    int factor;             // 0..4 for A..E
    std::string_view text;
    int left, top, width, height;     // twips inside the factor frame
    std::span<const int> shownOver;   // rows of the page's options, from 0 at the top
    std::span<const int> hiddenOver;
};

std::span<const NoteRule> notes();

// The status-bar hints and the notes that follow the pointer over the main window's
// controls. Each page binds the rules of its own controls; the window shows the hints.
// A rule is bound to the control itself, never to its objectName, so renaming or moving
// a control cannot drop its hint. Controls without a rule leave the hint panel and the
// notes as they are.
class PointerHints : public QObject {
    Q_OBJECT
public:
    explicit PointerHints(QObject* parent = nullptr);

    // Binds `rule` to `control`, and to a list's viewport with it.
    void watch(QWidget* control, const PointerRule& rule);
    bool watches(const QObject* control) const { return m_rules.contains(control); }

signals:
    void hintChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pointerMoved(QWidget* control, QEvent* event);
    void apply(const PointerRule& rule);
    static void applyNoteEffect(const PointerRule& rule);

    QHash<const QObject*, PointerRule> m_rules;
};

inline constexpr std::string_view kUkListHint =
    "Choose the number of strikes to ground per kilometre square per year (United Kingdom map)";
inline constexpr std::string_view kWorldListHint =
    "Choose the number of thunderstorm days per year (World map)";

}  // namespace vantorel
