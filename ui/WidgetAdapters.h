#pragma once
// The window's widgets behind the controller link's small interfaces (Panes.h), and the
// colour helpers of the read-outs.

#include "Panes.h"

#include <QColor>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QWidget>

#include <cstdint>
#include <functional>

// A multi-line text pane; lines are the pane's text blocks.
class TPlainTextPane : public TTextPane {
public:
    explicit TPlainTextPane(QPlainTextEdit* edit) : FEdit(edit) {}
    int LineCount() const override;
    void AppendLine(const std::string& line) override;
    void DeleteLine(int index) override;
    QPlainTextEdit* Edit() const { return FEdit; }

private:
    QPlainTextEdit* FEdit;
};

class TComboDeviceList : public TDeviceListControl {
public:
    explicit TComboDeviceList(QComboBox* combo) : FCombo(combo) {}
    void Clear() override { FCombo->clear(); }
    void AddItem(const std::string& name, const std::string& address) override {
        FCombo->addItem(QString::fromStdString(name), QString::fromStdString(address));
    }
    void SetSelectedIndex(int index) override { FCombo->setCurrentIndex(index); }

private:
    QComboBox* FCombo;
};

// Message boxes go through one replaceable function, so tests answer them without a modal
// loop. IsOpen tells whether one is showing (a box opened from a timer must not nest another).
// Questions go the same way: Ask shows the question with Yes and No, No the default button,
// and is true only for the operator's yes.
class TMessageBoxes : public TUserMessages {
public:
    using TShow = std::function<void(const QString& text)>;
    using TAsk = std::function<bool(const QString& question)>;
    explicit TMessageBoxes(QWidget* parent);
    void SetShow(TShow show) { FShow = std::move(show); }
    void SetAsk(TAsk ask) { FAsk = std::move(ask); }
    void ShowMessage(const std::string& text) override { Show(QString::fromStdString(text)); }
    void Show(const QString& text);
    bool Ask(const QString& question);
    bool IsOpen() const { return FOpen > 0; }

private:
    TShow FShow;
    TAsk FAsk;
    int FOpen = 0;
};

// Text colour of a button or label as a 32-bit ARGB word.
void SetTextColor(QWidget* widget, std::uint32_t argb);
std::uint32_t TextColor(const QWidget* widget);

inline constexpr std::uint32_t cColorGrey = 0xFF808080;
inline constexpr std::uint32_t cColorGreen = 0xFF00FF00;
inline constexpr std::uint32_t cColorMagenta = 0xFFFF00FF;
inline constexpr std::uint32_t cColorWhite = 0xFFFFFFFF;
