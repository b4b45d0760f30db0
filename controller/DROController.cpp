/*
 * Ties together the controller's parts: a settings store, three axes, an exchange that sends
 * requests and takes replies, a timer-driven poll, and a connection that opens and watches the
 * Bluetooth link. The constructor wires their callbacks, so a reply marks the controller as
 * answering and each finished poll reaches the DRO-changed handler. A poll that finds no link asks
 * the connection to check for a lost link, and the link going up or down restarts the poll. Most
 * public methods forward to one of these parts. Settings go through the store, with the poll
 * timer's interval saved and restored alongside them.
 */
#include "DROController.h"

#include "AxisConstants.h"
#include "Exchange.h"
#include "LinkConnection.h"
#include "LinkPoll.h"
#include "SettingsStore.h"
#include "Transport.h"

#include <QTimer>

#include <cstdio>

// Build order matters. The exchange and the poll get a socket lambda that reads mConnection only
// when called, so they can exist before the connection. The connection takes the poll's health
// object, so it must be built after the poll.
TDROController::TDROController(TBluetoothManager& manager, std::string settingsFolder,
                               QObject* owner)
    : QObject(owner), mSettings(std::make_unique<TControllerSettingsStore>(settingsFolder)) {
    for (int i = 0; i < MAX_AXES; ++i) {
        mAxis[i] = std::make_unique<TDROAxis>();
        mAxis[i]->SetName("DROAxis_" + std::to_string(i));
        mAxis[i]->SetOnW0xCurrentChanged([this](TDROAxis& axis) { mW0xCurrentChanged(axis); });
    }
    const auto debug = [this](const std::string& line) { AddDebug(line); };
    const auto socket = [this] { return mConnection ? mConnection->Socket() : nullptr; };
    mExchange = std::make_unique<TExchange>(socket, debug);
    mPoll = std::make_unique<TLinkPoll>(*mExchange, socket, Axes(), debug);
    mConnection = std::make_unique<TLinkConnection>(manager, mPoll->Health());

    mExchange->SetOnReplied([this] { mPoll->ControllerAnswered(); });
    // Each finished poll hands its result code to the DRO-changed handler, if one is set.
    mPoll->SetOnPolled([this](int result) {
        if (mOnDROChanged)
            mOnDROChanged(*this, result);
    });
    mPoll->SetOnNoLink([this] {
        if (mConnection) // not while the link is closed at the end
            mConnection->CheckLost();
    });
    // Health changes from either the poll or the connection end in the same link-state
    // notification.
    mPoll->SetOnHealthChanged([this] { NotifyLinkState(); });
    mConnection->SetDebug(debug);
    mConnection->SetMessages([this](const std::string& text) { ShowMessage(text); });
    mConnection->SetStartUp([this] { SendStartUp(); });
    mConnection->SetOnUp([this](int cause) { LinkUp(cause); });
    mConnection->SetOnDown([this](int cause) { LinkDown(cause); });
    mConnection->SetOnHealthChanged([this] { NotifyLinkState(); });

    // The interval is applied after loading, so the poll timer starts with the stored
    // TimerInterval.
    mSettings->LoadKeepingError(Axes());
    mPoll->Timer().setInterval(mSettings->Link().TimerInterval);
}

TDROController::~TDROController() {
    // the waits below must not let a poll or a reconnection start on a half-destroyed link
    StopTimers();
    mConnection->EndWish();
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        // Work pieces, dividers and R0 would be lost silently: the operator is told, with the
        // file and the reason, while the owner still shows messages.
        AddDebug(e.what());
        std::fprintf(stderr, "%s\n", e.what());
        ShowMessage(e.what());
    }
    // This runs after the save and before mConnection is reset, while the link object still exists
    // to carry the command.
    SetBuzzerState(0, 0);
    mConnection.reset(); // closes the link
}

std::array<TDROAxis*, MAX_AXES> TDROController::Axes() const {
    return {mAxis[0].get(), mAxis[1].get(), mAxis[2].get()};
}

// --- properties ---------------------------------------------------------------------------

void TDROController::SetProcessEvents(std::function<void()> process) {
    mConnection->SetProcessEvents(std::move(process));
}

const std::string& TDROController::BTDeviceName() const {
    return mSettings->Link().BTDeviceName;
}

void TDROController::SetBTDeviceName(std::string name) {
    mSettings->Link().BTDeviceName = std::move(name);
}

bool TDROController::ControllerBuzzer() const {
    return mSettings->Link().ControllerBuzzer;
}

void TDROController::SetControllerBuzzer(bool on) {
    mSettings->Link().ControllerBuzzer = on;
}

bool TDROController::mGetConnectionState() const {
    return mConnection->Connected();
}

// An out-of-range index gives nullptr here. mGetCustomDivider uses at() instead, which throws
// std::out_of_range.
TDROAxis* TDROController::mGetAxis(int Index) const {
    return Index >= 0 && Index < MAX_AXES ? mAxis[Index].get() : nullptr;
}

std::uint16_t TDROController::mGetCustomDivider(int axis) const {
    return mAxis.at(static_cast<std::size_t>(axis))->Params().mGetDivider(cCUSTOM_DIVIDER_IDX);
}

QTimer& TDROController::mDROTimer() const {
    return mPoll->Timer();
}

std::uint8_t TDROController::ControllerFlags() const {
    return mPoll->ControllerFlags();
}

const std::optional<std::string>& TDROController::SettingsLoadError() const {
    return mSettings->LoadError();
}

const std::string& TDROController::SettingsFileName() const {
    return mSettings->FileName();
}

// --- settings -----------------------------------------------------------------------------

void TDROController::SetDefaultValues() {
    for (auto& axis : mAxis)
        axis->SetDefaultValues();
}

// The interval is applied even when loading throws, so the timer follows whatever the store holds
// after a partial load. The exception is then rethrown to the caller.
int TDROController::LoadSettings() {
    try {
        mSettings->Load(Axes());
    } catch (...) {
        mPoll->Timer().setInterval(mSettings->Link().TimerInterval);
        throw;
    }
    mPoll->Timer().setInterval(mSettings->Link().TimerInterval);
    return DRO_SUCCESS;
}

int TDROController::SaveSettings() {
    // The timer's current interval is copied into the store first, so a change made on the timer
    // is what gets written.
    mSettings->Link().TimerInterval = mPoll->Timer().interval();
    const std::array<TDROAxis*, MAX_AXES> axes = Axes();
    mSettings->Save(std::array<const TDROAxis*, MAX_AXES>{axes[0], axes[1], axes[2]});
    return DRO_SUCCESS;
}

void TDROController::SaveSettingsKeepingError() {
    mSettings->Link().TimerInterval = mPoll->Timer().interval();
    const std::array<TDROAxis*, MAX_AXES> axes = Axes();
    mSettings->SaveKeepingError(std::array<const TDROAxis*, MAX_AXES>{axes[0], axes[1], axes[2]});
}

std::optional<std::string> TDROController::TakeSettingsSaveError() {
    return mSettings->TakeSaveError();
}

// --- debug lines and messages ---------------------------------------------------------------

void TDROController::AddDebug(const std::string& S) {
    if (mDebug)
        mDebug->AppendLine(S);
}

void TDROController::AddDebug(const std::string& S, int MaxLines) {
    if (!mDebug)
        return;
    if (mDebug->LineCount() >= MaxLines)
        mDebug->DeleteLine(0);
    mDebug->AppendLine(S);
}

void TDROController::AddComDebug(const std::string& S) {
    if (!meComDebug)
        return;
    meComDebug->AppendLine(S);
    // The first line stays; the window of later lines scrolls beneath it.
    if (meComDebug->LineCount() > 25)
        meComDebug->DeleteLine(1);
}

void TDROController::ShowMessage(const std::string& text) {
    if (mMessages)
        mMessages->ShowMessage(text);
}

void TDROController::mW0xCurrentChanged(TDROAxis& Sender) {
    if (mOnDROW0xChanged)
        mOnDROW0xChanged(*this, Sender);
}

// --- transport ------------------------------------------------------------------------------

int TDROController::SendReceive(std::uint16_t cmd, std::uint16_t DataLen, const std::uint8_t* Data,
                                std::uint32_t ExpectedLength, std::uint32_t& ReceiveLength,
                                std::span<std::uint8_t> InData, std::uint16_t Timeout) {
    return mExchange->SendReceive(cmd, DataLen, Data, ExpectedLength, ReceiveLength, InData,
                                  Timeout);
}

int TDROController::SendBuf(const std::uint8_t* OutData, std::uint16_t DataLen,
                            std::uint32_t ExpectedLength, std::uint32_t& ReceiveLength,
                            std::span<std::uint8_t> InData, std::uint16_t Timeout) {
    return mExchange->SendBuf(OutData, DataLen, ExpectedLength, ReceiveLength, InData, Timeout);
}

// --- poll -----------------------------------------------------------------------------------

void TDROController::DROTimer() {
    mPoll->Tick();
}

int TDROController::ReadControllerInfo() {
    return mPoll->Read();
}

// --- connection -----------------------------------------------------------------------------

void TDROController::GetKnownDevices(TDeviceListControl& CBDevices) {
    mConnection->ListDevices(CBDevices, BTDeviceName(), mDeviceAddress);
}

std::shared_ptr<TBluetoothDevice> TDROController::FindBTDevice(const std::string& Device) {
    return mConnection->FindDevice(Device, mDeviceAddress);
}

bool TDROController::DeviceFound() {
    return FindBTDevice(BTDeviceName()) != nullptr;
}

void TDROController::DiscoveryEnd(const TBluetoothDeviceList& ADeviceList) {
    mConnection->DiscoveryEnd(ADeviceList);
}

// DC is filled only on success, from mStartUpInfo, which SendStartUp stores when the connection
// runs its start-up callback.
int TDROController::Connect(const std::string& DeviceName, bool Secure, TDeviceInfo& DC) {
    const int result = mConnection->Connect(DeviceName, mDeviceAddress, Secure);
    if (result == DRO_SUCCESS)
        DC = mStartUpInfo;
    return result;
}

int TDROController::Disconnect(int Cause) {
    return mConnection->Disconnect(Cause);
}

// Reads the device info, then sends each axis's stored parameters, current divider index and
// buzzer flag, so the board takes on the loaded settings.
void TDROController::SendStartUp() {
    GetDeviceInfo(mStartUpInfo);
    for (std::uint8_t axis = 0; axis < MAX_AXES; ++axis) {
        TDROAxis& a = *mAxis[axis];
        SetParams(axis, a.Params());
        SetDividerIndex(axis, a.mGetCurrentDividerIndex());
        SetBuzzerState(axis, a.mGetFlags() & flBUZZER_ENABLED);
    }
}

// The poll state is reset before the connected handler runs, and the poll is started only after
// that handler returns.
void TDROController::LinkUp(int cause) {
    mPoll->Restart();
    if (mOnDROConnected)
        mOnDROConnected(*this, cause);
    mPoll->Start(); // the poll runs from now on
}

// The timer stops first so no poll is started on the dropped link while the disconnected handler
// runs.
void TDROController::LinkDown(int cause) {
    mPoll->Timer().stop();
    mPoll->Restart();
    if (mOnDRODisconnected)
        mOnDRODisconnected(*this, cause);
}

// --- link health and automatic reconnection --------------------------------------------------

void TDROController::SetAutoReconnect(bool on) {
    mConnection->SetAutoReconnect(on);
}

bool TDROController::AutoReconnect() const {
    return mConnection->AutoReconnect();
}

const TLinkHealth& TDROController::Health() const {
    return mPoll->Health();
}

QTimer& TDROController::ReconnectTimer() const {
    return mConnection->ReconnectTimer();
}

// Stops both the poll and any pending reconnection; the destructor calls this before ending the
// link.
void TDROController::StopTimers() {
    mPoll->Timer().stop();
    mConnection->StopReconnecting();
}

void TDROController::NotifyLinkState() {
    if (mOnLinkStateChanged)
        mOnLinkStateChanged(*this);
}
