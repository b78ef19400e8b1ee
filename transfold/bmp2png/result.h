// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the converter reports how a step went: a code and a message naming the file and the
// cause. Result<T> adds the value the step made.
#include <QString>
#include <utility>

namespace bmp2png {

enum class StatusCode {
    Ok,
    BadCommandLine, // an unknown flag, or no pattern
    Unreadable,     // the file cannot be opened or read
    TooLarge,       // its picture is past the decoded-size limit
    NotBmp,         // it does not start with "BM", is cut short or does not decode
    SameName,       // its output name is the file itself
    Unsupported,    // its picture cannot be stored in the output's format
    Unwritable,     // the output cannot be written
};

// A short English text for the code, e.g. "not a BMP file"; "ok" for StatusCode::Ok.
QString describe(StatusCode code);

class Status {
public:
    Status() = default;
    // A failure: `message` names the file (where there is one) and the cause.
    Status(StatusCode code, QString message) : m_code(code), m_message(std::move(message)) {}

    bool ok() const { return m_code == StatusCode::Ok; }
    StatusCode code() const { return m_code; }
    // Empty on success.
    const QString& message() const { return m_message; }
    // The message, or describe(code()) when there is none.
    QString describe() const { return m_message.isEmpty() ? bmp2png::describe(m_code) : m_message; }

private:
    StatusCode m_code = StatusCode::Ok;
    QString m_message;
};

// A Status with the value the step made; the value is default-constructed on failure.
template <class T>
class Result : public Status {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Status status) : Status(std::move(status)) {}

    const T& value() const { return m_value; }

private:
    T m_value{};
};

} // namespace bmp2png
