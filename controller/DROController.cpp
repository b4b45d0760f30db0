#include "DROController.h"

#include "AtomicFile.h"
#include "AxisErrors.h"
#include "IniFile.h"
#include "LocaleSeparator.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

TDROController::TDROController(TBluetoothManager& manager, std::string settingsFolder,
                               QObject* owner)
    : QObject(owner), Manager(manager), mSettingsFolder(std::move(settingsFolder)),
      mSettingsFile(ControllerSettingsPath(mSettingsFolder)) {
    Manager.SetOnDiscoveryEnd([this](const TBluetoothDeviceList& list) { DiscoveryEnd(list); });

    mTimer = new QTimer(this);
    mTimer->setInterval(200);
    QObject::connect(mTimer, &QTimer::timeout, this, [this] {
        try {
            DROTimer();
        } catch (const std::exception& e) {
            AddDebug(std::string("Poll: ") + e.what()); // no exception may leave a Qt slot
        }
    });

    mReconnectTimer = new QTimer(this);
    mReconnectTimer->setSingleShot(true);
    QObject::connect(mReconnectTimer, &QTimer::timeout, this, [this] {
        try {
            ReconnectAttempt();
        } catch (const std::exception& e) {
            AddDebug(std::string("Reconnect: ") + e.what());
        }
    });

    mProcessEvents = [] {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    for (int i = 0; i < MAX_AXES; ++i) {
        mAxis[i] = std::make_unique<TDROAxis>();
        mAxis[i]->SetName("DROAxis_" + std::to_string(i));
        mAxis[i]->SetOnW0xCurrentChanged([this](TDROAxis& axis) { mW0xCurrentChanged(axis); });
    }

    try {
        LoadSettings();
    } catch (const EAxisError& e) {
        mSettingsLoadError = e.what();
    } catch (const ESettingsFileError& e) {
        mSettingsLoadError = e.what();
    }
}

TDROController::~TDROController() {
    // the waits below must not let a poll or a reconnection start on a half-destroyed link
    StopTimers();
    mWantLink = false;
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        // Work pieces, dividers and R0 would be lost silently: the operator is told, with the
        // file and the reason, while the owner still shows messages.
        AddDebug(e.what());
        std::fprintf(stderr, "%s\n", e.what());
        ShowMessage(e.what());
    }
    SetBuzzerState(0, 0);
    if (LSocket)
        LSocket->Close();
    Manager.SetOnDiscoveryEnd(nullptr);
}

bool TDROController::mGetConnectionState() const {
    return LSocket && LSocket->Connected();
}

TDROAxis* TDROController::mGetAxis(int Index) const {
    return Index >= 0 && Index < MAX_AXES ? mAxis[Index].get() : nullptr;
}

std::uint16_t TDROController::mGetCustomDivider(int axis) const {
    return mAxis.at(static_cast<std::size_t>(axis))->Params().mGetDivider(cCUSTOM_DIVIDER_IDX);
}

void TDROController::SetDefaultValues() {
    for (auto& axis : mAxis)
        axis->SetDefaultValues();
}

int TDROController::LoadSettings() {
    const std::array<TDROAxis*, MAX_AXES> axes{mAxis[0].get(), mAxis[1].get(), mAxis[2].get()};
    try {
        LoadControllerSettings(mSettingsFile, SettingsDecimalSeparator(), mLink, axes);
    } catch (...) {
        mTimer->setInterval(mLink.TimerInterval);
        throw;
    }
    mTimer->setInterval(mLink.TimerInterval);
    return DRO_SUCCESS;
}

int TDROController::SaveSettings() {
    mLink.TimerInterval = mTimer->interval();
    const std::array<const TDROAxis*, MAX_AXES> axes{mAxis[0].get(), mAxis[1].get(),
                                                     mAxis[2].get()};
    SaveControllerSettings(mSettingsFile, SettingsDecimalSeparator(), mLink, axes);
    return DRO_SUCCESS;
}

void TDROController::SaveSettingsKeepingError() {
    try {
        SaveSettings();
    } catch (const EFileWriteError& e) {
        if (!mSaveError)
            mSaveError = e.what();
    }
}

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
    if (mQuiet) {
        AddDebug(text); // an automatic attempt: one box per attempt would bury the screen
        return;
    }
    if (mMessages)
        mMessages->ShowMessage(text);
}

void TDROController::mW0xCurrentChanged(TDROAxis& Sender) {
    if (mOnDROW0xChanged)
        mOnDROW0xChanged(*this, Sender);
}
