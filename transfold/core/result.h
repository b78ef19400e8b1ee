// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the engine reports how an operation went: a code, a message naming the file and the
// cause, and the warnings a caller shows. Result<T> adds the value an operation made.
#include <QString>
#include <QStringList>
#include <utility>

namespace transfold {

enum class StatusCode {
    Ok,
    NoFile,        // nothing was given (a drop without a path)
    RefusedGif,    // the name ends in "gif" (any case)
    Unreadable,    // missing, not a file, too large or not a picture the image plug-ins read
    TooTall,       // the picture's proportion would make the masters taller than a surface can be
    NothingToSave, // no frames, or an empty picture
    NotAFolder,    // the target folder exists and is something else
    Unwritable,    // a folder or file could not be made or written
    BadArgument,   // a command-line value the program cannot take
};

// A short English text for the code, e.g. "cannot write"; "ok" for StatusCode::Ok.
QString describe(StatusCode code);

class Status {
public:
    Status() = default;
    // A failure: `message` names the file and the cause.
    Status(StatusCode code, QString message) : m_code(code), m_message(std::move(message)) {}

    bool ok() const { return m_code == StatusCode::Ok; }
    StatusCode code() const { return m_code; }
    // Empty on success.
    const QString& message() const { return m_message; }
    // The message, or describe(code()) when there is none.
    QString describe() const { return m_message.isEmpty() ? transfold::describe(m_code) : m_message; }
    const QStringList& warnings() const { return m_warnings; }
    void addWarning(const QString& warning) { m_warnings << warning; }

private:
    StatusCode m_code = StatusCode::Ok;
    QString m_message;
    QStringList m_warnings;
};

// A Status with the value the operation made; the value is default-constructed on failure.
template <class T>
class Result : public Status {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Status status) : Status(std::move(status)) {}

    const T& value() const { return m_value; }
    T& value() { return m_value; }

private:
    T m_value{};
};

} // namespace transfold
