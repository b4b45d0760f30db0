/*
 * Connects Qt widgets to the link's interfaces. TPlainTextPane counts, appends and deletes lines
 * as the text blocks of a QPlainTextEdit. TMessageBoxes runs message and question boxes through
 * replaceable functions and counts how many are open. SetTextColor and TextColor read and write a
 * widget's text colour through its palette.
 */
#include "WidgetAdapters.h"

#include <QMessageBox>
#include <QTextBlock>
#include <QTextCursor>

int TPlainTextPane::LineCount() const {
    // An empty document still holds one block. Counting it would keep the ReadVersionInfo clearing
    // loop from ever ending, since deleting the only block leaves it in place.
    return FEdit->document()->isEmpty() ? 0 : FEdit->document()->blockCount();
}

void TPlainTextPane::AppendLine(const std::string& line) {
    FEdit->appendPlainText(QString::fromStdString(line));
}

// An index with no block deletes nothing.
void TPlainTextPane::DeleteLine(int index) {
    const QTextBlock block = FEdit->document()->findBlockByNumber(index);
    if (!block.isValid())
        return;
    // The line and one separator: the one after it, or before it for the last line.
    QTextCursor cursor(FEdit->document());
    const int end = block.position() + block.length() - 1; // before the block's separator
    if (block.next().isValid()) {
        cursor.setPosition(block.position());
        cursor.setPosition(end + 1, QTextCursor::KeepAnchor);
    } else {
        // A single remaining line loses only its text: the block stays and the document becomes
        // empty.
        cursor.setPosition(block.previous().isValid() ? block.position() - 1 : block.position());
        cursor.setPosition(end, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
}

// The default functions show modal boxes parented to the given widget.
TMessageBoxes::TMessageBoxes(QWidget* parent)
    : FShow([parent](const QString& text) {
          QMessageBox box(QMessageBox::Information, QStringLiteral("MIRVO DRO"), text,
                          QMessageBox::Ok, parent);
          box.exec();
      }),
      FAsk([parent](const QString& question) {
          QMessageBox box(QMessageBox::Question, QStringLiteral("MIRVO DRO"), question,
                          QMessageBox::Yes | QMessageBox::No, parent);
          box.setDefaultButton(QMessageBox::No); // a stray tap or Enter changes nothing
          box.setEscapeButton(QMessageBox::No);
          return box.exec() == QMessageBox::Yes;
      }) {}

void TMessageBoxes::Show(const QString& text) {
    // FOpen counts each showing box, nested ones included. It is decremented on the throwing path
    // too, so IsOpen does not stay true after an exception.
    ++FOpen;
    try {
        FShow(text);
    } catch (...) {
        --FOpen;
        throw;
    }
    --FOpen;
}

bool TMessageBoxes::Ask(const QString& question) {
    ++FOpen;
    try {
        const bool yes = FAsk(question);
        --FOpen;
        return yes;
    } catch (...) {
        --FOpen;
        throw;
    }
}

void SetTextColor(QWidget* widget, std::uint32_t argb) {
    // Only the ButtonText role is compared, and it is one of the three roles set below.
    if (TextColor(widget) == argb)
        return; // a new palette repaints and re-resolves the widget: only when it changes
    QPalette palette = widget->palette();
    const QColor color = QColor::fromRgba(argb);
    // Setting all three roles colours button, label and edit text alike.
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

std::uint32_t TextColor(const QWidget* widget) {
    return widget->palette().color(QPalette::ButtonText).rgba();
}
