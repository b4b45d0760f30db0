#pragma once
// Errors raised by the axis model. The window shows what() to the operator, so the
// messages are fixed English texts.

#include <stdexcept>
#include <string>

class EAxisError : public std::runtime_error {
public:
    explicit EAxisError(const std::string& message) : std::runtime_error(message) {}
};

// Floating-point division does not trap in C++, so every division the model performs
// on a value that may be zero is checked and raises this instead.
class EZeroDivide : public EAxisError {
public:
    EZeroDivide() : EAxisError("Division by zero") {}
};

// A floating-point result that does not fit the integer it must be stored in.
class ERangeError : public EAxisError {
public:
    explicit ERangeError(const std::string& what) : EAxisError(what + " out of range") {}
};
