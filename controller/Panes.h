#pragma once
// What the controller link needs of the window, as small interfaces the window implements and
// tests fake: multi-line text panes for diagnostics, a list control for the device names, and
// a way to tell the operator something (a modal message box in the window).

#include <string>

class TTextPane {
public:
    virtual ~TTextPane() = default;
    virtual int LineCount() const = 0;
    virtual void AppendLine(const std::string& line) = 0;
    virtual void DeleteLine(int index) = 0;
};

class TDeviceListControl {
public:
    virtual ~TDeviceListControl() = default;
    virtual void Clear() = 0;
    // A device's name as the operator reads it, and its address, which tells apart devices of
    // the same name.
    virtual void AddItem(const std::string& name, const std::string& address) = 0;
    virtual void SetSelectedIndex(int index) = 0;
};

class TUserMessages {
public:
    virtual ~TUserMessages() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};
