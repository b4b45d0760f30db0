/*
 * An on-screen keypad that covers its window, edits one entry at a time and hands the text to a
 * callback. Open takes a TEntry that chooses the number keys or the text keys, sign and point,
 * field name, range and unit. Keys and the physical keyboard both go through Type, Backspace,
 * ToggleSign, Ok and Close, which edit FText and redraw the value line. Ok asks the entry's
 * refusal check first, and only an accepted text reaches commit.
 */
#include "Keypad.h"

#include "NumberBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kKeyHeight = 44;
constexpr int kGap = 8;

QFont PixelFont(const QWidget* widget, int pixels, bool bold = false) {
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The letter rows of the text keypad; the row below them holds the signs units and pictures
// use ("°", "#", ",", ".", …).
const char* const kLetterRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};

} // namespace

// Both key sets are built once; Open shows one of them per entry.
TKeypad::TKeypad(QWidget* window)
    : QWidget(window), FField(new QLabel(this)), FValue(new QLabel(this)), FRange(new QLabel(this)),
      FReason(new QLabel(this)), FNumberKeys(new QWidget(this)), FTextKeys(new QWidget(this)) {
    setObjectName(QStringLiteral("keypad"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kGap, kGap, kGap, kGap);
    layout->setSpacing(4);
    FField->setObjectName(QStringLiteral("keypadField"));
    FField->setFont(PixelFont(this, 20, true));
    FValue->setObjectName(QStringLiteral("keypadValue"));
    FValue->setFont(PixelFont(this, 32));
    FValue->setFrameShape(QFrame::Panel);
    FValue->setMinimumHeight(48);
    FValue->setTextInteractionFlags(Qt::NoTextInteraction);
    FRange->setObjectName(QStringLiteral("keypadRange"));
    FRange->setFont(PixelFont(this, 20));
    FReason->setObjectName(QStringLiteral("keypadReason"));
    FReason->setFont(PixelFont(this, 20, true));
    FReason->setStyleSheet(QStringLiteral("color: #ff5050;"));
    FReason->setWordWrap(true);
    for (QWidget* line : {static_cast<QWidget*>(FField), static_cast<QWidget*>(FValue),
                          static_cast<QWidget*>(FRange), static_cast<QWidget*>(FReason)})
        layout->addWidget(line);
    layout->addWidget(FNumberKeys, 1);
    layout->addWidget(FTextKeys, 1);
    BuildNumberKeys();
    BuildTextKeys();
    // Watching the window lets the keypad follow its resizes while it is shown.
    window->installEventFilter(this);
    // The keypad starts hidden and appears only through Open.
    hide();
}

QPushButton* TKeypad::Key(const QString& name, const QString& caption,
                          std::function<void()> onTap) {
    // The key is created without a parent and gets the keypad as its parent when its layout is
    // added.
    auto* key = new QPushButton(caption);
    key->setObjectName(QStringLiteral("key_") + name);
    key->setFont(PixelFont(this, 24));
    key->setMinimumHeight(kKeyHeight);
    key->setMinimumWidth(32);
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Keys take no focus, so the keypad itself keeps focus and still receives keyboard input in
    // keyPressEvent.
    key->setFocusPolicy(Qt::NoFocus);
    connect(key, &QPushButton::clicked, this, std::move(onTap));
    return key;
}

void TKeypad::BuildNumberKeys() {
    auto* grid = new QGridLayout(FNumberKeys);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kGap);
    // Digits are laid out like a calculator, 7 8 9 on top. The fourth column holds backspace,
    // Clear, Cancel and OK from top to bottom.
    const char* const rows[] = {"789", "456", "123"};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const QString digit{QLatin1Char(rows[row][column])};
            grid->addWidget(Key(digit, digit, [this, digit] { Type(digit); }), row, column);
        }
    FSign = Key(QStringLiteral("sign"), QStringLiteral("\u00b1"), [this] { ToggleSign(); });
    grid->addWidget(FSign, 3, 0);
    grid->addWidget(Key(QStringLiteral("0"), QStringLiteral("0"), [this] { Type("0"); }), 3, 1);
    FPoint =
        Key(QStringLiteral("point"), LocaleDecimalPoint(), [this] { Type(LocaleDecimalPoint()); });
    grid->addWidget(FPoint, 3, 2);
    grid->addWidget(
        Key(QStringLiteral("backspace"), QStringLiteral("\u232b"), [this] { Backspace(); }), 0, 3);
    grid->addWidget(Key(QStringLiteral("clear"), QStringLiteral("Clear"), [this] { Type({}); }), 1,
                    3);
    grid->addWidget(Key(QStringLiteral("cancel"), QStringLiteral("Cancel"), [this] { Close(); }), 2,
                    3);
    grid->addWidget(Key(QStringLiteral("ok"), QStringLiteral("OK"), [this] { Ok(); }), 3, 3);
}

void TKeypad::BuildTextKeys() {
    auto* grid = new QGridLayout(FTextKeys);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    int row = 0;
    for (const char* letters : kLetterRows) {
        // The first row is digits, which are not letters and so are left out of FLetters and
        // unaffected by shift.
        for (int column = 0; letters[column]; ++column) {
            const QString letter{QLatin1Char(letters[column])};
            QPushButton* key =
                Key(letter, letter, [this, letter] { Type(FUpper ? letter.toUpper() : letter); });
            if (letter.at(0).isLetter())
                FLetters << key;
            grid->addWidget(key, row, column);
        }
        ++row;
    }
    // beside the last letters: the signs of units and number pictures
    const std::pair<const char*, const char*> signs[] = {
        {"degree", "\u00b0"}, {"comma", ","}, {"point", "."}};
    // Row 3 has seven letters in columns 0..6, so the three signs fill columns 7..9.
    int column = 7;
    for (const auto& [name, sign] : signs) {
        const QString text = QString::fromUtf8(sign);
        grid->addWidget(Key(QString::fromLatin1(name), text, [this, text] { Type(text); }), 3,
                        column++);
    }
    grid->addWidget(Key(QStringLiteral("shift"), QStringLiteral("\u21e7"),
                        [this] {
                            // The case is read when a key is tapped, so the captions changed here
                            // and the typed case stay in step.
                            FUpper = !FUpper;
                            for (QPushButton* key : FLetters)
                                key->setText(FUpper ? key->text().toUpper()
                                                    : key->text().toLower());
                        }),
                    2, 9);
    const std::pair<const char*, const char*> more[] = {
        {"hash", "#"}, {"minus", "-"}, {"underscore", "_"}, {"slash", "/"}};
    column = 0;
    for (const auto& [name, sign] : more) {
        const QString text = QString::fromUtf8(sign);
        grid->addWidget(Key(QString::fromLatin1(name), text, [this, text] { Type(text); }), 4,
                        column++);
    }
    // The space bar spans columns 4..7 of the sign row, and backspace spans 8..9.
    grid->addWidget(Key(QStringLiteral("space"), QStringLiteral("space"), [this] { Type(" "); }), 4,
                    4, 1, 4);
    grid->addWidget(
        Key(QStringLiteral("backspace"), QStringLiteral("\u232b"), [this] { Backspace(); }), 4, 8,
        1, 2);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(kGap);
    actions->addWidget(Key(QStringLiteral("clear"), QStringLiteral("Clear"), [this] { Type({}); }));
    actions->addWidget(
        Key(QStringLiteral("cancel"), QStringLiteral("Cancel"), [this] { Close(); }));
    actions->addWidget(Key(QStringLiteral("ok"), QStringLiteral("OK"), [this] { Ok(); }));
    // Clear, Cancel and OK span all ten columns in the bottom row.
    grid->addLayout(actions, 5, 0, 1, 10);
}

void TKeypad::Open(TEntry entry) {
    FEntry = std::move(entry);
    // Editing starts from the entry's given text, not empty.
    FText = FEntry.text;
    FField->setText(FEntry.field);
    FRange->setText(FEntry.range);
    FRange->setVisible(!FEntry.range.isEmpty());
    FReason->clear();
    FNumberKeys->setVisible(FEntry.numeric);
    FTextKeys->setVisible(!FEntry.numeric);
    // A disabled sign or point key keeps its place in the grid but cannot be tapped.
    FSign->setEnabled(FEntry.sign);
    FPoint->setEnabled(FEntry.decimal);
    ShowEntry();
    // The keypad is sized before it is shown, so it first appears over the whole window.
    FitToWindow();
    show();
    raise();
    setFocus();
}

void TKeypad::Type(const QString& characters) {
    // An empty string is how the Clear keys reach this method.
    if (characters.isEmpty())
        FText.clear(); // Clear
    else if (FEntry.numeric && characters == LocaleDecimalPoint() &&
             (FText.contains(QLatin1Char('.')) || FText.contains(QLatin1Char(','))))
        return; // one separator only
    else
        FText += characters;
    // Any edit clears an earlier refusal reason.
    FReason->clear();
    ShowEntry();
}

void TKeypad::Backspace() {
    FText.chop(1);
    FReason->clear();
    ShowEntry();
}

void TKeypad::ToggleSign() {
    // The sign is toggled as a leading minus on the text itself, even when the text is empty.
    if (FText.startsWith(QLatin1Char('-')))
        FText.remove(0, 1);
    else
        FText.prepend(QLatin1Char('-'));
    FReason->clear();
    ShowEntry();
}

void TKeypad::Ok() {
    // A refused text leaves the keypad open with the reason shown and nothing committed.
    if (FEntry.refusal)
        if (const std::optional<QString> reason = FEntry.refusal(FText)) {
            FReason->setText(*reason);
            return;
        }
    // Close resets FEntry, so the callback and the text are copied before it runs.
    const auto commit = FEntry.commit;
    const QString text = FText;
    Close();
    // The commit callback runs after the keypad is hidden.
    if (commit)
        commit(text);
}

void TKeypad::Close() {
    hide();
    FEntry = {};
}

void TKeypad::ShowEntry() {
    // The vertical bar marks the end of the typed text; a unit follows it after two spaces.
    FValue->setText(FEntry.unit.isEmpty() ? FText + QStringLiteral("\u2502")
                                          : FText + QStringLiteral("\u2502  ") + FEntry.unit);
}

void TKeypad::FitToWindow() {
    // The keypad fills its parent's whole area, hiding the page behind it.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

bool TKeypad::eventFilter(QObject* watched, QEvent* event) {
    // Resizes are followed only while the keypad is shown; Open fits it again anyway.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        FitToWindow();
    // The event is never eaten, so the window still gets its own resize.
    return QWidget::eventFilter(watched, event);
}

void TKeypad::keyPressEvent(QKeyEvent* event) {
    // A keyboard works on the keypad too.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Ok();
        return;
    case Qt::Key_Escape:
        Close();
        return;
    case Qt::Key_Backspace:
        Backspace();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Numeric entries accept only digits, point, comma and minus from a keyboard; a typed minus is
    // appended like any other character, not toggled as a sign. Text entries take any printable
    // character.
    if (!text.isEmpty() && text.at(0).isPrint() &&
        (!FEntry.numeric || text.at(0).isDigit() || text == QLatin1String(".") ||
         text == QLatin1String(",") || text == QLatin1String("-")))
        Type(text);
}
