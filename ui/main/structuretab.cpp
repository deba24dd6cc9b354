#include "ui/main/structuretab.h"

#include "core/shapes.h"
#include "core/tables.h"
#include "files/coretext.h"
#include "ui/common/alerts.h"
#include "ui/common/comboboxaccessible.h"
#include "ui/common/filteredlineedit.h"
#include "ui/common/twips.h"
#include "ui/common/picturebox.h"
#include "ui/main/optiongroupfocus.h"
#include "ui/main/pointerhints.h"

#include <QAccessible>
#include <QEvent>
#include <QPointer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <limits>
#include <tuple>

namespace vantorel {

namespace {

template <typename W>
W* makeControl(QWidget* parent, const char* name)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A label sized to its text, standing at its design corner.
void placeSizedLabel(QLabel* label, int left, int top, int width, int height)
{
    label->setGeometry(twipsRect(left, top, width, height));
    label->adjustSize();
}

QStringList entryTexts(auto const& entries)
{
    QStringList texts;
    for (const auto& entry : entries)
        texts << qs(entry.text);
    return texts;
}

}  // namespace

StructureTab::StructureTab(Alerts& alerts, QWidget* parent) : QWidget(parent), m_alerts(alerts)
{
    createFlashDensityFrame();
    createStructureFrame();

    cmdContinue1 = makeControl<QPushButton>(this, "cmdContinue1");
    cmdContinue1->setText(tr("Continue"));
    cmdContinue1->setToolTip(QStringLiteral("Left click to continue and apply weighting factors"));
    cmdContinue1->setGeometry(twipsRect(7080, 5520, 1100, 375));
    connect(cmdContinue1, &QPushButton::clicked, this, &StructureTab::pressContinue);
    setFocusOrder();

    // Every input that the page holds.
    connect(Option1, &QRadioButton::toggled, this, &StructureTab::changed);
    for (QListWidget* list : {List1, List2})
        connect(list, &QListWidget::itemSelectionChanged, this, &StructureTab::changed);
    connect(cboShape, &QComboBox::currentIndexChanged, this, &StructureTab::changed);
    for (FilteredLineEdit* field : dimensionFields())
        connect(field, &QLineEdit::textChanged, this, &StructureTab::changed);
}

void StructureTab::setFocusOrder()
{
    const QList<QWidget*> order = {List2, List1, Option2, Option1, cmdMap, cboShape,
                                   txtDim1, txtDim2, txtDim3, txtDim4, cmdContinue1};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    keepOneTabStop({Option2, Option1});
}

void StructureTab::watchPointer(PointerHints& hints)
{
    const PointerRule empty{HintSource::Empty};
    hints.watch(cmdContinue1, {HintSource::Fixed, "Continue and apply structural weighting factors"});
    hints.watch(cmdMap, {HintSource::Fixed, "Show the UK map"});
    // stStatusDimN: the hint of field N for the shape in use.
    const std::array<FilteredLineEdit*, 4> fields = dimensionFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        hints.watch(fields[i], {HintSource::Computed, {}, [this, i] {
                                    const Shape* shape = shapeAt(cboShape->currentIndex());
                                    return shape && i < shape->fields.size() ? qs(shape->fields[i].hint) : QString();
                                }});
    }
    // The list's hint follows the United Kingdom / World choice; it becomes the list's tooltip too.
    for (QListWidget* list : {List1, List2}) {
        hints.watch(list, {HintSource::Computed, {}, [this, list] {
                               const QString text = qs(Option1->isChecked() ? kUkListHint : kWorldListHint);
                               list->setToolTip(text);
                               return text;
                           }});
    }
    // The backgrounds clear the panel.
    hints.watch(Frame9, empty);
    hints.watch(Frame8, empty);
    for (PictureBox* diagram : Picture1)
        hints.watch(diagram, empty);
}

void StructureTab::createFlashDensityFrame()
{
    Frame9 = makeControl<QGroupBox>(this, "Frame9");
    Frame9->setTitle(QStringLiteral("Lightning flash density"));
    Frame9->setGeometry(twipsRect(240, 840, 7935, 1095));

    Option1 = makeControl<QRadioButton>(Frame9, "Option1");
    Option1->setText(QStringLiteral("United Kingdom"));
    Option1->setGeometry(twipsRect(240, 240, 1695, 375));
    Option1->setChecked(true);
    Option2 = makeControl<QRadioButton>(Frame9, "Option2");
    Option2->setText(QStringLiteral("World"));
    Option2->setGeometry(twipsRect(240, 600, 1335, 375));
    connect(Option1, &QRadioButton::clicked, this, &StructureTab::chooseUnitedKingdom);
    connect(Option2, &QRadioButton::clicked, this, &StructureTab::chooseWorld);

    List1 = makeControl<QListWidget>(Frame9, "List1");
    List1->addItems(entryTexts(ukFlashDensities()));
    List2 = makeControl<QListWidget>(Frame9, "List2");
    List2->addItems(entryTexts(worldThunderstormDays()));
    for (QListWidget* list : {List1, List2}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setGeometry(twipsRect(1920, 240, 855, 645));
        list->installEventFilter(this);
        // With no current entry of its own, a list that takes the keyboard focus makes
        // its first entry current without choosing it, and a screen reader read that
        // entry as if chosen ("0.02"). Set to none, it stays none until an entry is
        // chosen; the first Down chooses the first entry.
        list->setCurrentIndex(QModelIndex());
    }
    List2->hide();

    Label11[1] = makeControl<QLabel>(Frame9, "Label11(1)");
    Label11[1]->setText(QStringLiteral("Number of flashes per km square per year taken from fig 1 of BS6651"));
    Label11[1]->setGeometry(twipsRect(2880, 240, 2295, 735));
    Label10 = makeControl<QLabel>(Frame9, "Label10");
    Label10->setText(QStringLiteral("Number of thunderstorm days per year taken from fig 3 of BS6651"));
    Label10->setGeometry(twipsRect(2880, 240, 2300, 735));
    for (QLabel* label : {Label11[1], Label10}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Label10->hide();
    // Each list is named by the explanation beside it (a list takes no name from a buddy).
    List1->setAccessibleName(Label11[1]->text());
    List2->setAccessibleName(Label10->text());

    cmdMap = makeControl<QPushButton>(Frame9, "cmdMap");
    cmdMap->setText(QStringLiteral("Show Map"));
    cmdMap->setToolTip(QStringLiteral("Left click to show the map"));
    cmdMap->setGeometry(twipsRect(6600, 480, 1095, 375));
    connect(cmdMap, &QPushButton::clicked, this, &StructureTab::mapRequested);
}

void StructureTab::createStructureFrame()
{
    Frame8 = makeControl<QGroupBox>(this, "Frame8");
    Frame8->setTitle(QStringLiteral("Details of structure"));
    Frame8->setGeometry(twipsRect(240, 2040, 7935, 3375));

    Label1 = makeControl<QLabel>(Frame8, "Label1");
    Label1->setText(QStringLiteral("Shape:"));
    placeSizedLabel(Label1, 240, 360, 510, 195);

    cboShape = makeControl<QComboBox>(Frame8, "cboShape");
    speakChosenEntry(cboShape);
    for (const Shape& shape : shapes())
        cboShape->addItem(qs(shape.name));
    cboShape->setToolTip(QStringLiteral("Choose the shape of the structure"));
    cboShape->setGeometry(twipsRect(240, 600, 3495, 315));
    cboShape->setMinimumHeight(cboShape->sizeHint().height());
    // Where a combo box is named by its shown entry, the label still tells what it chooses.
    Label1->setBuddy(cboShape);
    cboShape->setAccessibleName(QStringLiteral("Shape"));
    connect(cboShape, &QComboBox::currentIndexChanged, this, &StructureTab::selectShape);

    const std::array<const char*, 4> fieldNames = {"txtDim1", "txtDim2", "txtDim3", "txtDim4"};
    const std::array<const char*, 4> labelNames = {"lblDim1", "lblDim2", "lblDim3", "lblDim4"};
    std::array<FilteredLineEdit*, 4> fields{};
    std::array<QLabel*, 4> labels{};
    for (int i = 0; i < 4; ++i) {
        fields[i] = new FilteredLineEdit(FilteredLineEdit::Kind::Dimension, m_alerts, Frame8);
        fields[i]->setObjectName(QString::fromLatin1(fieldNames[i]));
        fields[i]->setGeometry(twipsRect(240, 1080 + 360 * i, 975, 285));
        // No length limit: a long pasted text is kept whole and refused by Continue.
        fields[i]->setMaxLength(std::numeric_limits<int>::max());
        labels[i] = makeControl<QLabel>(Frame8, labelNames[i]);
        placeSizedLabel(labels[i], 1320, 1200 + 360 * i, 510, 195);
        // The caption beside a field is its name, and changes with the shape.
        labels[i]->setBuddy(fields[i]);
    }
    std::tie(txtDim1, txtDim2, txtDim3, txtDim4) = std::tuple(fields[0], fields[1], fields[2], fields[3]);
    std::tie(lblDim1, lblDim2, lblDim3, lblDim4) = std::tuple(labels[0], labels[1], labels[2], labels[3]);
    // The labels are centred on the text boxes' lines rather than 120 twips lower, so that
    // a taller substituted font still reads level with its field.
    for (int i = 0; i < 4; ++i) {
        QLabel* label = labels[i];
        label->move(label->x(), fields[i]->geometry().center().y() - label->height() / 2);
    }
    txtDim4->hide();
    lblDim4->hide();

    for (std::size_t i = 0; i < kShapeCount; ++i) {
        const Shape& shape = shapes()[i];
        PictureBox* box = new PictureBox(QStringLiteral(":/") + qs(shape.diagram),
                                         shape.diagramAtOwnSize ? PictureBox::Fit::Stretch : PictureBox::Fit::KeepAspect,
                                         Frame8);
        box->setObjectName(QStringLiteral("Picture1(%1)").arg(i));
        box->setBackgroundRole(QPalette::Base);
        box->setAutoFillBackground(true);
        box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        if (shape.diagramAtOwnSize) {
            // The picture's own size in pixels at 96 dpi, where a pixel is 15 twips, with the frame round it.
            const QSize size = box->renderer().defaultSize();
            const int frame = box->frameWidth() * 2;
            box->setGeometry(twips(3960), twips(360), twips(size.width() * 15) + frame,
                             twips(size.height() * 15) + frame);
        } else {
            box->setGeometry(twipsRect(3960, 360, 3735, 2775));
        }
        box->setVisible(i == 0);
        Picture1[i] = box;
    }
}

QWidget* StructureTab::focusTarget(FocusTarget target) const
{
    switch (target) {
    case FocusTarget::Continue1: return cmdContinue1;
    case FocusTarget::Dim1: return txtDim1;
    case FocusTarget::Dim2: return txtDim2;
    case FocusTarget::Dim3: return txtDim3;
    case FocusTarget::Dim4: return txtDim4;
    }
    return cmdContinue1;
}

StructurePage StructureTab::state() const
{
    const auto selectedRow = [](const QListWidget* list) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.front());
    };
    StructurePage page;
    page.ukChosen = Option1->isChecked();
    page.ukEntry = selectedRow(List1);
    page.worldEntry = selectedRow(List2);
    page.shape = cboShape->currentIndex();
    const std::array<FilteredLineEdit*, 4> fields = dimensionFields();
    for (int i = 0; i < 4; ++i)
        page.dimText[i] = fields[i]->text().toStdString();
    return page;
}

void StructureTab::setState(const StructurePage& page)
{
    showFlashDensityChoice(page.ukChosen);
    selectListEntries(page.ukEntry, page.worldEntry);
    // Their hint is set again by the pointer.
    for (QListWidget* list : {List1, List2})
        list->setToolTip(QString());
    {
        const QSignalBlocker blocker(cboShape);
        cboShape->setCurrentIndex(page.shape);
    }
    // Set up also when the shape was selected already: that empties the fields.
    selectShape(page.shape);
    emit changed();
    // The fields that the shape hides stay empty, whatever the page held for them.
    const StructurePage shown = withHiddenFieldsEmpty(page);
    const std::array<FilteredLineEdit*, 4> fields = dimensionFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->setText(qs(shown.dimText[i]));
}

void StructureTab::resetShape()
{
    {
        const QSignalBlocker blocker(cboShape);
        cboShape->setCurrentIndex(0);
    }
    selectShape(0);
}

void StructureTab::pressContinue()
{
    const Validation result = ValidateStructure(state());
    if (result.ok) {
        emit continued();
        return;
    }
    // The refused field is emptied before the warning opens, while the focus is still
    // on Continue: a screen reader that heard the field change first would take the
    // focus's return to it as nothing new and say nothing. The user still meets the
    // beep, the message, the emptied field and the focus in that order.
    m_alerts.beep();
    if (result.emptyField >= 1 && result.emptyField <= 4)
        dimensionFields()[std::size_t(result.emptyField - 1)]->clear();
    m_alerts.warning(window(), qs(result.title), qs(result.message));
    focusTarget(result.focus)->setFocus(Qt::OtherFocusReason);
}

void StructureTab::clearDimensions()
{
    for (FilteredLineEdit* field : dimensionFields())
        field->clear();
}

void StructureTab::selectShape(int index)
{
    clearDimensions();
    const ShapeSetup setup = SelectShape(index);
    if (!setup.known)
        return;
    for (std::size_t i = 0; i < Picture1.size(); ++i)
        Picture1[i]->setVisible(int(i) == setup.diagram);
    const std::array<QLabel*, 4> labels = {lblDim1, lblDim2, lblDim3, lblDim4};
    const std::array<FilteredLineEdit*, 4> fields = dimensionFields();
    for (int i = 0; i < 4; ++i) {
        fields[i]->setVisible(setup.fieldShown[i]);
        labels[i]->setVisible(setup.fieldShown[i]);
        if (setup.fieldShown[i]) {
            labels[i]->setText(qs(setup.caption[i]));
            labels[i]->adjustSize();
            QAccessibleEvent renamed(fields[i], QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    }
}

bool StructureTab::eventFilter(QObject* watched, QEvent* event)
{
    // A list that takes the focus is told to assistive tools as the list alone, and a
    // screen reader cannot find its chosen entry by itself ("List with 16 items"). Once
    // the list's own focus has been told, its current entry is told as the focus too,
    // as moving within the list tells it.
    if (event->type() == QEvent::FocusIn && (watched == List1 || watched == List2)) {
        QMetaObject::invokeMethod(
            this, [list = QPointer<QListWidget>(static_cast<QListWidget*>(watched))] {
                if (list && list->hasFocus())
                    tellCurrentEntry(list);
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void StructureTab::tellCurrentEntry(QListWidget* list)
{
    // Only a chosen entry: nothing chosen, the list is heard alone.
    const int row = list->currentRow();
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
    if (row < 0 || !list->item(row)->isSelected() || !view || !view->tableInterface())
        return;
    QAccessibleInterface* entry = view->tableInterface()->cellAt(row, 0);
    const int child = entry ? view->indexOfChild(entry) : -1;
    if (child < 0)
        return;
    QAccessibleEvent focus(list, QAccessible::Focus);
    focus.setChild(child);
    QAccessible::updateAccessibility(&focus);
}

void StructureTab::chooseUnitedKingdom()
{
    showFlashDensityChoice(true);
    emit unitedKingdomChosen();
}

void StructureTab::chooseWorld()
{
    showFlashDensityChoice(false);
}

void StructureTab::showFlashDensityChoice(bool unitedKingdom)
{
    (unitedKingdom ? Option1 : Option2)->setChecked(true);
    Label10->setVisible(!unitedKingdom);
    Label11[1]->setVisible(unitedKingdom);
    List1->setVisible(unitedKingdom);
    List2->setVisible(!unitedKingdom);
    cmdMap->setEnabled(unitedKingdom);
}

void StructureTab::selectListEntries(int ukRow, int worldRow)
{
    for (auto [list, row] : {std::pair(List1, ukRow), std::pair(List2, worldRow)}) {
        list->clearSelection();
        list->setCurrentRow(row);
        if (row >= 0)
            list->scrollToItem(list->item(row));
        else
            list->scrollToTop();
    }
}

}  // namespace vantorel
