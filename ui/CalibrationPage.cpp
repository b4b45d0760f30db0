/*
 * Runs a one-turn calibration of an axis encoder. The operator picks an axis, marks a start count,
 * turns the spindle one revolution and marks the end; CalibrateOneTurn then judges the counted
 * increments against the axis's transmission. FStartIncrements and FCalibration hold the progress:
 * choosing an axis or a new start mark clears the later state, and Refresh rebuilds every label
 * and button from them. When the measurement does not match, up to two proposals are offered, and
 * Apply sets the chosen one after the operator confirms.
 */
#include "CalibrationPage.h"

#include "ControllerIntents.h"
#include "PageHost.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Wraps DescribeProposal's text for the page's labels.
QString Describe(const TTransmissionProposal& p) {
    return QString::fromStdString(DescribeProposal(p));
}

} // namespace

// The axis buttons share one QButtonGroup, which is exclusive by default, so checking one unchecks
// the others. The two mark buttons are added with AddAction rather than to the column.
TCalibrationPage::TCalibrationPage(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabCalibration"), QStringLiteral("One-turn calibration"), parent),
      FHost(host) {
    auto* column = new QVBoxLayout(Content());
    column->setContentsMargins(8, 8, 8, 8);
    auto* axes = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    axes->addWidget(TextLine(Content(), "lblCalAxis", 18));
    for (int axis = 0; axis < 3; ++axis) {
        auto* button = new QPushButton(Content());
        button->setObjectName(QStringLiteral("btnCalAxis%1").arg(axis));
        button->setCheckable(true);
        group->addButton(button, axis);
        axes->addWidget(button, 1);
        FAxisButtons[static_cast<std::size_t>(axis)] = button;
        connect(button, &QPushButton::clicked, this,
                host.Guarded([this, axis] { ChooseAxis(axis); }));
    }
    // Finds the label made by TextLine above by its object name and sets its text.
    findChild<QLabel*>(QStringLiteral("lblCalAxis"))->setText(QStringLiteral("Axis"));
    FIncrements = TextLine(Content(), "lblCalIncrements", 28, true);
    FStep = TextLine(Content(), "lblCalStep", 20);
    FResult = TextLine(Content(), "lblCalResult", 20);
    FKeepEncoder = new QPushButton(Content());
    FKeepEncoder->setObjectName(QStringLiteral("btnCalKeepEncoder"));
    FKeepGear = new QPushButton(Content());
    FKeepGear->setObjectName(QStringLiteral("btnCalKeepGear"));
    // Both keep buttons dereference FCalibration and its proposal without a check. They rely on
    // Refresh showing each button only while that proposal exists.
    connect(FKeepEncoder, &QPushButton::clicked, this,
            host.Guarded([this] { Apply(*FCalibration->KeepEncoder); }));
    connect(FKeepGear, &QPushButton::clicked, this,
            host.Guarded([this] { Apply(*FCalibration->KeepGear); }));
    column->addLayout(axes);
    column->addWidget(FIncrements);
    column->addWidget(FStep);
    column->addWidget(FResult);
    column->addWidget(FKeepEncoder);
    column->addWidget(FKeepGear);
    column->addStretch(1);

    FStart = new QPushButton(QStringLiteral("mark start"), this);
    FStart->setObjectName(QStringLiteral("btnCalStart"));
    FEnd = new QPushButton(QStringLiteral("mark end"), this);
    FEnd->setObjectName(QStringLiteral("btnCalEnd"));
    AddAction(FStart);
    AddAction(FEnd);
    connect(FStart, &QPushButton::clicked, this, host.Guarded([this] { MarkStart(); }));
    connect(FEnd, &QPushButton::clicked, this, host.Guarded([this] { MarkEnd(); }));
}

// Starts on the host's selected axis and labels the axis buttons with the rows' current names;
// ChooseAxis then resets any measurement.
void TCalibrationPage::Open() {
    FAxis = FHost.SelectedAxis();
    for (int axis = 0; axis < 3; ++axis)
        FAxisButtons[static_cast<std::size_t>(axis)]->setText(FHost.Row(axis).Name->text());
    ChooseAxis(FAxis);
}

void TCalibrationPage::ChooseAxis(int axis) {
    FAxis = axis;
    FAxisButtons[static_cast<std::size_t>(axis)]->setChecked(true);
    // A mark or a result belongs to one axis, so switching axes clears them.
    FStartIncrements.reset();
    FCalibration.reset();
    FRefusal.clear();
    Refresh();
}

std::int64_t TCalibrationPage::Increments() const {
    return FHost.Intents().Axis(FAxis).mGetCurrentEncoderPosition();
}

// Ignored while disconnected. A new start discards any earlier result and refusal, which returns
// the page to the turning step.
void TCalibrationPage::MarkStart() {
    if (!FHost.Intents().Connected())
        return;
    FStartIncrements = Increments();
    FCalibration.reset();
    FRefusal.clear();
    Refresh();
}

// Needs a start mark. An invalid_argument from CalibrateOneTurn clears the result, and its message
// is shown on the result line.
void TCalibrationPage::MarkEnd() {
    if (!FHost.Intents().Connected() || !FStartIncrements)
        return;
    try {
        FCalibration = CalibrateOneTurn(*FStartIncrements, Increments(),
                                        FHost.Intents().Axis(FAxis).mGetTransmission());
    } catch (const std::invalid_argument& e) {
        FCalibration.reset();
        FRefusal = QString::fromStdString(e.what()); // stays until the next mark
    }
    Refresh();
}

// Nothing changes unless the operator confirms. The question quotes the measured increments per
// revolution.
void TCalibrationPage::Apply(const TTransmissionProposal& proposal) {
    const QString question =
        QStringLiteral("Set the transmission of all three axes to %1 (%2 increments per "
                       "revolution)?")
            .arg(Describe(proposal))
            .arg(FCalibration->IncrPerRot);
    if (!FHost.Confirm(question))
        return;
    // the units and number pictures stay; the numbers go through the transmission's checks
    const TTransmission& t = FHost.Intents().Axis(FAxis).mGetTransmission();
    // Filled field by field, because the proposal carries only the three numbers.
    TTransmissionEntry entry;
    entry.EncoderResolution = proposal.EncoderResolution;
    entry.Numerator = proposal.Numerator;
    entry.Denominator = proposal.Denominator;
    entry.UnitText = t.UnitText;
    entry.UnitTextShort = t.UnitTextShort;
    entry.LCDValueFormat = t.LCDValueFormat;
    entry.LCDDividerFormat = t.LCDDividerFormat;
    FHost.Intents().SetTransmission(entry);
    // back to the transmission page, filled with what the axes hold now
    FHost.OpenPage(QStringLiteral("tabTransmission"));
}

// Derives the whole page from three things: the connection, the start mark and the result.
void TCalibrationPage::Refresh() {
    const bool connected = FHost.Intents().Connected();
    FStart->setEnabled(connected);
    FEnd->setEnabled(connected && FStartIncrements.has_value());
    // Not connected takes precedence over a result. For example, a start mark at 1000 and a count
    // of 5096 now show "4096 increments since the start mark".
    if (!connected)
        FIncrements->setText(QStringLiteral("Not connected"));
    else if (FCalibration) // the measurement stands; the live count would only confuse it
        FIncrements->setText(
            QStringLiteral("%1 increments per revolution").arg(FCalibration->IncrPerRot));
    else if (FStartIncrements)
        FIncrements->setText(QStringLiteral("%1 increments since the start mark")
                                 .arg(Increments() - *FStartIncrements));
    else
        FIncrements->setText(QStringLiteral("%1 increments").arg(Increments()));
    // The instruction follows the same stages: no mark yet, mark set, measured.
    if (!FStartIncrements)
        FStep->setText(QStringLiteral("Set a mark on the spindle and its housing, then touch "
                                      "\"mark start\"."));
    else if (!FCalibration)
        FStep->setText(QStringLiteral("Turn the spindle exactly one revolution, either way, "
                                      "back to the mark, then touch \"mark end\"."));
    else
        FStep->setText(QStringLiteral("Measured between the two marks; \"mark start\" measures "
                                      "again."));

    // Shown or hidden only when that changes: this runs after every poll, and a button hidden
    // for a moment under the operator's finger would lose the touch.
    const bool offerEncoder =
        FCalibration && !FCalibration->MatchesCurrent && FCalibration->KeepEncoder.has_value();
    const bool offerGear =
        FCalibration && !FCalibration->MatchesCurrent && FCalibration->KeepGear.has_value();
    // A text is set only for an offered proposal, because the other one may be absent.
    if (offerEncoder)
        FKeepEncoder->setText(
            QStringLiteral("use %1 (this encoder)").arg(Describe(*FCalibration->KeepEncoder)));
    if (offerGear)
        FKeepGear->setText(
            QStringLiteral("use %1 (this gear ratio)").arg(Describe(*FCalibration->KeepGear)));
    FKeepEncoder->setVisible(offerEncoder);
    FKeepGear->setVisible(offerGear);
    // Without a result, the result line shows the refusal, which is empty unless the last end mark
    // was refused.
    if (!FCalibration) {
        FResult->setText(FRefusal);
        return;
    }
    const TTransmission& t = FHost.Intents().Axis(FAxis).mGetTransmission();
    // The axis's own transmission is packed as a proposal, so it is described the same way as the
    // offers.
    const TTransmissionProposal current{t.EncoderResolution, t.Numerator, t.Denominator};
    // Three outcomes: it matches; it does not match and no transmission within the limits does; or
    // it does not match and the buttons offer alternatives.
    if (FCalibration->MatchesCurrent)
        FResult->setText(
            QStringLiteral("The current transmission gives it: %1.").arg(Describe(current)));
    else if (!offerEncoder && !offerGear)
        FResult->setText(QStringLiteral("The current transmission (%1) does not give it. No "
                                        "transmission within the page's limits gives it.")
                             .arg(Describe(current)));
    else
        FResult->setText(QStringLiteral("The current transmission (%1) does not give it.")
                             .arg(Describe(current)));
}
