/*
 * Builds a grid with two rows per axis: the name label and the D°M′S″ checkbox, then an "approach"
 * caption and three checkable buttons in one group. Fill sets the names, checkboxes and approach
 * buttons from arrays indexed by axis, and Dms and Approach read them back in the same order. Each
 * button's id in its group is the approach's integer value, so buttons and TApproach convert by
 * integer.
 */
#include "ReadOutChoices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// the approach buttons, by the value each stands for
const char* const kApproachCaptions[] = {"off", "increasing \u21bb", "decreasing \u21ba"};
// The object-name pieces, in the same order as the captions: axis 1's increasing button is
// "btnApproachIncreasing1".
const char* const kApproachNames[] = {"Off", "Increasing", "Decreasing"};
} // namespace

TReadOutChoices::TReadOutChoices(QWidget* parent)
    : QGroupBox(QStringLiteral("Read-out of each axis"), parent) {
    setObjectName(QStringLiteral("grpReadOutChoices"));
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    for (int axis = 0; axis < 3; ++axis) {
        const auto i = static_cast<std::size_t>(axis);
        // Axis n uses grid rows 2n and 2n+1, so axis 2 takes rows 4 and 5.
        auto* name = FNames[i] = new QLabel(this);
        name->setObjectName(QStringLiteral("lblReadOutAxis%1").arg(axis));
        FDms[i] = new QCheckBox(QStringLiteral("angle in D\u00b0M\u2032S\u2033"), this);
        FDms[i]->setObjectName(QStringLiteral("chkAngleDms%1").arg(axis));
        grid->addWidget(name, axis * 2, 0);
        // The checkbox spans columns 1 to 3, the three button columns below it.
        grid->addWidget(FDms[i], axis * 2, 1, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("approach"), this), axis * 2 + 1, 0);
        // A QButtonGroup is exclusive by default, so checking one approach button unchecks the
        // other two.
        FApproach[i] = new QButtonGroup(this);
        for (int way = 0; way < 3; ++way) {
            auto* button = new QPushButton(QString::fromUtf8(kApproachCaptions[way]), this);
            button->setObjectName(
                QStringLiteral("btnApproach%1%2").arg(kApproachNames[way]).arg(axis));
            button->setCheckable(true);
            // Id 0 is off, 1 increasing and 2 decreasing.
            FApproach[i]->addButton(button, way);
            grid->addWidget(button, axis * 2 + 1, 1 + way);
        }
    }
    // The three button columns share the width equally; column 0 keeps only the space its labels
    // need.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
}

void TReadOutChoices::Fill(const std::array<QString, 3>& axisNames, const std::array<bool, 3>& dms,
                           const std::array<TApproach, 3>& approach) {
    for (std::size_t i = 0; i < 3; ++i) {
        FNames[i]->setText(axisNames[i]);
        FDms[i]->setChecked(dms[i]);
        // Each approach value must convert to 0, 1 or 2, the ids the buttons were added with.
        FApproach[i]->button(static_cast<int>(approach[i]))->setChecked(true);
    }
}

std::array<bool, 3> TReadOutChoices::Dms() const {
    std::array<bool, 3> dms{};
    for (std::size_t i = 0; i < 3; ++i)
        dms[i] = FDms[i]->isChecked();
    return dms;
}

std::array<TApproach, 3> TReadOutChoices::Approach() const {
    std::array<TApproach, 3> approach{};
    // checkedId gives -1 while no button of the group is checked, e.g. before the first Fill.
    for (std::size_t i = 0; i < 3; ++i)
        approach[i] = ApproachFromInt(FApproach[i]->checkedId());
    return approach;
}
