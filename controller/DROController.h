#pragma once
// TDROController: the panel's one object for the controller board. It owns the three axes and
// the link's parts, and keeps the controller's documented operations, delegating:
//   TControllerSettingsStore  (SettingsStore)   DROconfig.ini, its load error, a kept save error
//   TExchange                 (Exchange)        one request and its reply within the deadline
//   TLinkPoll                 (LinkPoll)        the poll timer, the live records, link health
//   TLinkConnection           (LinkConnection)  device lookup, the link, reconnection
// The command set is its own (DROControllerCommands.cpp): every command builds its payload
// through WireRecords/ByteOrder and goes out through the exchange.
//
// Everything runs on the user-interface thread; every exchange blocks it until the reply is
// complete or its time-out has passed.

#include "Bluetooth.h"
#include "ControllerSettings.h"
#include "ControllerTypes.h"
#include "DROAxis.h"
#include "LinkHealth.h"
#include "Panes.h"
#include "WireRecords.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

class QTimer;
class TControllerSettingsStore;
class TExchange;
class TLinkConnection;
class TLinkPoll;

class TDROController : public QObject {
public:
    using TDROChanged = std::function<void(TDROController& Sender, int ConnectionState)>;
    using TDROConnection = std::function<void(TDROController& Sender, int ConnectionCode)>;
    using TDROW0xChanged = std::function<void(TDROController& Sender, TDROAxis& Axis)>;
    using TLinkStateChanged = std::function<void(TDROController& Sender)>;

    // Creates the axes and the disabled poll timer, then loads DROconfig.ini from
    // settingsFolder. A file that could not be used as it stands is kept in
    // SettingsLoadError() for the window to show.
    TDROController(TBluetoothManager& manager, std::string settingsFolder,
                   QObject* owner = nullptr);
    // Saves the settings, switches the buzzer of axis 0 off, closes the link.
    ~TDROController() override;

    // --- owner's attachments --------------------------------------------------------------
    TTextPane* DebugMemo() const { return mDebug; }
    void SetDebugMemo(TTextPane* pane) { mDebug = pane; }
    void SetComDebug(TTextPane* pane) { meComDebug = pane; }
    void SetUserMessages(TUserMessages* messages) { mMessages = messages; }
    // Runs pending user-interface events once before the blocking connect, so the window
    // shows "Connecting:". Default: Qt's event loop without user input.
    void SetProcessEvents(std::function<void()> process);

    void SetOnDROChanged(TDROChanged handler) { mOnDROChanged = std::move(handler); }
    // Link up and down, with the cause as ConnectionCode: DRO_LINK_BY_OPERATOR (the
    // operator's connect or disconnect, start-up's connect), DRO_LINK_AUTOMATIC (a lost link,
    // an automatic reconnection), DRO_LINK_BOOT_LOADER (the jump into the boot loader).
    void SetOnDROConnected(TDROConnection handler) { mOnDROConnected = std::move(handler); }
    void SetOnDRODisconnected(TDROConnection handler) { mOnDRODisconnected = std::move(handler); }
    void SetOnDROW0xChanged(TDROW0xChanged handler) { mOnDROW0xChanged = std::move(handler); }
    // After every change of the link's health: poll results, a lost link, each reconnection
    // attempt.
    void SetOnLinkStateChanged(TLinkStateChanged handler) {
        mOnLinkStateChanged = std::move(handler);
    }

    // --- properties ---------------------------------------------------------------------------
    const std::string& BTDeviceName() const;
    void SetBTDeviceName(std::string name);
    // The address of the device the operator chose: among paired devices of the same name it
    // is the one listed as configured and connected to. Empty: none chosen (the list then takes
    // the last device of the name, the lookup the first). Kept by the window's settings file.
    const std::string& BTDeviceAddress() const { return mDeviceAddress; }
    void SetBTDeviceAddress(std::string address) { mDeviceAddress = std::move(address); }
    bool ControllerBuzzer() const;
    void SetControllerBuzzer(bool on);
    bool isConnected() const { return mGetConnectionState(); }
    bool mGetConnectionState() const;
    TDROAxis* axis(int Index) const { return mGetAxis(Index); }
    TDROAxis* mGetAxis(int Index) const;
    std::uint16_t mGetCustomDivider(int axis) const;
    QTimer& mDROTimer() const;
    std::uint8_t ControllerFlags() const;
    const std::optional<std::string>& SettingsLoadError() const;
    const std::string& SettingsFileName() const;

    // --- settings -----------------------------------------------------------------------------
    void SetDefaultValues();
    // Both return DRO_SUCCESS. LoadSettings raises "Work piece index out of bounds" once after
    // loading everything when a stored index was unusable; SaveSettings raises EFileWriteError
    // naming the file when the write is refused.
    int LoadSettings();
    int SaveSettings();
    // A settings-file error of the commands that save on their way (custom divider, R0, W0,
    // parameter update): kept, not raised, so that the rest of the operator's action still
    // goes out as on a writable disk; taken once by whoever reports it after the action. The
    // file is written again at exit.
    std::optional<std::string> TakeSettingsSaveError();

    // --- debug lines -------------------------------------------------------------------------
    void AddDebug(const std::string& S);
    void AddDebug(const std::string& S, int MaxLines);
    void AddComDebug(const std::string& S);

    // --- transport ----------------------------------------------------------------------------
    // One framed exchange (TExchange). InData receives the reply from its identifier on (start
    // byte dropped); ReceiveLength its DataLen. DRO_SUCCESS, DRO_ERR_SEND_FAIL or DRO_ERR_CRC.
    int SendReceive(std::uint16_t cmd, std::uint16_t DataLen, const std::uint8_t* Data,
                    std::uint32_t ExpectedLength, std::uint32_t& ReceiveLength,
                    std::span<std::uint8_t> InData, std::uint16_t Timeout);
    // The caller's bytes as they are, and whatever comes back; always DRO_SUCCESS.
    int SendBuf(const std::uint8_t* OutData, std::uint16_t DataLen, std::uint32_t ExpectedLength,
                std::uint32_t& ReceiveLength, std::span<std::uint8_t> InData,
                std::uint16_t Timeout);

    // --- commands -----------------------------------------------------------------------------
    int SetZero(std::uint8_t axis);
    int SetTransmission(std::uint8_t axis, std::uint32_t Numerator, std::uint32_t Denominator,
                        std::uint32_t EncoderResolution);
    int GetDeviceInfo(TDeviceInfo& DC);
    int SetNextDivider(std::uint8_t axis);
    int SetPrevDivider(std::uint8_t axis);
    int SetDividerIndex(std::uint8_t axis, std::uint8_t Value);
    int SetCustomDivider(std::uint8_t axis, std::uint16_t Value);
    int SetBuzzerState(std::uint8_t axis, std::uint8_t Value);
    int GetDROParams(std::uint8_t axis);
    int SetParams(std::uint8_t axis, const TAxisParams& Params);
    int SetEncoderResolution(std::uint8_t axis, std::uint32_t Value);
    int SetPositionMonitorParams(std::uint8_t axis, std::uint32_t AngleLevel0,
                                 std::uint32_t AngleLevel1, std::uint32_t AngleLevel2,
                                 std::uint16_t BuzzerFrequencyLevel0,
                                 std::uint16_t BuzzerFrequencyLevel1,
                                 std::uint16_t BuzzerFrequencyLevel2);
    int SetAxisFlags(std::uint8_t axis, std::uint8_t BitMask, std::uint8_t Enable);
    int SetR0xValue(std::uint8_t axis, double Value);
    int GetUID(std::uint8_t& Status, TUID& UID);
    int SetR0x(std::uint8_t axis);
    int SetW0xValue(std::uint8_t axis, bool SetAbsoluteToM0, std::int64_t Value);
    int GetR0x(std::uint8_t axis, std::int64_t& Value);
    int GetW0x(std::uint8_t axis, std::int64_t& Value);
    int SetHC05Config();
    int JumpBootloader();
    int UpdateParams();
    int BootCommand(std::uint8_t Command, std::uint16_t DataLength, std::uint16_t UnlockSequence,
                    std::uint32_t Address, const std::uint8_t* Data, std::uint16_t SendDataLen,
                    std::uint32_t ExpectedLen);

    // --- poll ---------------------------------------------------------------------------------
    void DROTimer();
    int ReadControllerInfo();

    // --- connection ---------------------------------------------------------------------------
    void GetKnownDevices(TDeviceListControl& CBDevices);
    std::shared_ptr<TBluetoothDevice> FindBTDevice(const std::string& Device);
    bool DeviceFound();
    // The operator's connect (and start-up's): a link is wanted from now on if it comes up.
    // Once the start-up requests are done the poll starts, its first request at once.
    int Connect(const std::string& DeviceName, bool Secure, TDeviceInfo& DC);
    // The operator's disconnect (or the boot loader's, with that cause): no link is wanted, a
    // reconnection under way stops; the disconnected event follows in every case.
    int Disconnect(int Cause = DRO_LINK_BY_OPERATOR);
    void DiscoveryEnd(const TBluetoothDeviceList& ADeviceList);

    // --- link health and automatic reconnection --------------------------------------------
    // A wanted link that drops (the peer closed, BlueZ dropped the device) is reconnected in
    // the background after 1, 2, 4, then every 8 s, each attempt running the whole connect
    // sequence; failures go to the debug pane and the link line, never to boxes. A controller
    // that stops answering is asked once a second, without waiting for the reply, until it
    // answers again.
    void SetAutoReconnect(bool on);
    bool AutoReconnect() const;
    const TLinkHealth& Health() const;
    QTimer& ReconnectTimer() const;
    // Stops the poll and any reconnection (shut-down).
    void StopTimers();

private:
    // The start-up requests on a fresh link: device information, then every axis's
    // parameters, divider slot and buzzer state.
    void SendStartUp();
    void LinkUp(int cause);
    void LinkDown(int cause);
    void NotifyLinkState();
    // The standard command: send, then judge the exchange and the status code.
    int Command(std::uint8_t cmd, const TBytes& payload, std::uint32_t expectedLength,
                TBytes& inData);
    void ShowMessage(const std::string& text);
    void mW0xCurrentChanged(TDROAxis& Sender);
    std::array<TDROAxis*, MAX_AXES> Axes() const;
    // SaveSettings, a refused write kept for TakeSettingsSaveError.
    void SaveSettingsKeepingError();

    TTextPane* mDebug = nullptr;
    TTextPane* meComDebug = nullptr;
    TUserMessages* mMessages = nullptr;
    TDROChanged mOnDROChanged;
    TDROConnection mOnDROConnected;
    TDROConnection mOnDRODisconnected;
    TDROW0xChanged mOnDROW0xChanged;
    TLinkStateChanged mOnLinkStateChanged;
    std::string mDeviceAddress;
    TDeviceInfo mStartUpInfo; // the device information of the last start-up sequence
    std::array<std::unique_ptr<TDROAxis>, MAX_AXES> mAxis;

    // the parts, destroyed in reverse order: the connection (which closes the link) first
    std::unique_ptr<TControllerSettingsStore> mSettings;
    std::unique_ptr<TExchange> mExchange;
    std::unique_ptr<TLinkPoll> mPoll;
    std::unique_ptr<TLinkConnection> mConnection;
};
