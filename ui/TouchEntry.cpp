/*
 * Turns finger presses on editable fields into keypad entries. Attach installs this object as the
 * event filter of every line edit below a root. For each press, release or double click,
 * eventFilter swaps a spin box's inner line edit for the spin box itself and checks that the press
 * counts as touch. It then has EntryFor describe the field and opens the keypad only on the
 * release. EntryFor fills the entry's text, unit, sign, decimal and range, plus a refusal check
 * and a commit callback that write straight back into the widget.
 */
#include "TouchEntry.h"

#include "Keypad.h"
#include "NumberBox.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QSpinBox>

namespace {

// A number box gives its own field name; any other widget uses its accessible name, or its object
// name when that is empty.
QString FieldName(const QWidget* field) {
    if (const auto* box = dynamic_cast<const TNumberBox*>(field))
        return box->FieldName();
    return field->accessibleName().isEmpty() ? field->objectName() : field->accessibleName();
}

// A press or release of a finger, or of a mouse while the window runs full screen (a kiosk
// with a mouse plugged in for service).
bool OpensKeypad(const QWidget* field, const QMouseEvent* event) {
    // An event synthesized from touch counts as touch whatever the device; a real mouse event
    // counts only when it comes from a touch screen device.
    const bool touch = event->source() != Qt::MouseEventNotSynthesized ||
                       event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
    return touch || field->window()->isFullScreen();
}

} // namespace

TTouchEntry::TTouchEntry(TKeypad& keypad, QObject* parent) : QObject(parent), FKeypad(keypad) {}

void TTouchEntry::Attach(QWidget* root) {
    // A spin box's own line edit takes the finger: it opens the spin box's entry.
    for (QLineEdit* field : root->findChildren<QLineEdit*>())
        field->installEventFilter(this);
}

// The kinds are tried in order: number box, then spin box, then line edit. The first match decides
// the entry, and a widget of none of these kinds takes none.
bool TTouchEntry::EntryFor(QWidget* field, TEntry& entry) const {
    if (!field->isEnabled())
        return false;
    // The name is set before the kind is known; the spin box's refusal message copies it.
    entry.field = FieldName(field);
    if (auto* box = dynamic_cast<TNumberBox*>(field)) {
        if (box->isReadOnly())
            return false;
        entry.text = box->text();
        entry.unit = box->Unit();
        entry.sign = box->Minimum() < 0;
        entry.decimal = box->Decimals() > 0;
        entry.range = box->RangeText();
        entry.refusal = [box](const QString& text) { return box->Refusal(text); };
        entry.commit = [box](const QString& text) { box->Enter(text); };
        return true;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(field)) {
        entry.text = QString::number(spin->value());
        entry.unit = spin->suffix().trimmed();
        entry.sign = spin->minimum() < 0;
        entry.range = QStringLiteral("%1 to %2").arg(spin->minimum()).arg(spin->maximum());
        // Accepts only text that parses as an integer within minimum..maximum. For a range of 0 to
        // 100, "150" and "abc" both get "<name> must be between 0 and 100".
        entry.refusal = [spin, name = entry.field](const QString& text) -> std::optional<QString> {
            bool ok = false;
            const int value = text.toInt(&ok);
            if (ok && value >= spin->minimum() && value <= spin->maximum())
                return std::nullopt;
            return QStringLiteral("%1 must be between %2 and %3")
                .arg(name)
                .arg(spin->minimum())
                .arg(spin->maximum());
        };
        entry.commit = [spin](const QString& text) { spin->setValue(text.toInt()); };
        return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (!edit || edit->isReadOnly())
        return false;
    // Text fields get the text keypad, and no refusal is set here.
    entry.numeric = false;
    entry.text = edit->text();
    // setText alone does not emit editingFinished, so it is emitted by hand. Handlers connected to
    // it then run as they would after typing.
    entry.commit = [edit](const QString& text) {
        edit->setText(text);
        emit edit->editingFinished();
    };
    return true;
}

bool TTouchEntry::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    // Attach installs this filter only on line edits, so the watched object is always a widget.
    QWidget* field = static_cast<QWidget*>(watched);
    // The inner line edit's parent is its spin box, so the entry uses the spin box's value and
    // range.
    if (auto* spin = qobject_cast<QSpinBox*>(field->parentWidget()))
        field = spin;
    if (!OpensKeypad(field, static_cast<QMouseEvent*>(event)))
        return false; // a mouse on a desktop: the field edits itself, as ever
    TEntry entry;
    // A field that takes no entry gets the event unchanged.
    if (!EntryFor(field, entry))
        return false;
    if (type == QEvent::MouseButtonRelease) // opened on the release: it lands on the field
        FKeypad.Open(std::move(entry));
    // The press and the double click are consumed as well, so the field itself never reacts to the
    // touch.
    return true;
}
