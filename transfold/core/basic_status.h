// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result shape of Transfold's family: a code of the caller's own enum, a message naming the file
// and the cause, and the warnings a caller shows. BasicResult adds the value an operation made.
// transfold::Status and bmp2png::Status are this template over their own codes.
#include <utility>

#include <QString>
#include <QStringList>

namespace transfold {

namespace status_detail {
// describe() of the code's own namespace, found by argument-dependent lookup.
template <class Code>
QString DescribeCode(Code code)
{
    return describe(code);
}
} // namespace status_detail

// `CodeEnum` is an enum class whose value Ok means success and for which describe(CodeEnum) (found
// next to the enum) gives a short text.
template <class CodeEnum>
class BasicStatus {
public:
    BasicStatus() = default;
    // A failure: `message` names the file (where there is one) and the cause.
    BasicStatus(CodeEnum code, QString message) : m_code(code), m_message(std::move(message)) {}

    bool ok() const { return m_code == CodeEnum::Ok; }
    CodeEnum code() const { return m_code; }
    // Empty on success.
    const QString& message() const { return m_message; }
    // The message, or the code's own text when there is none.
    QString describe() const { return m_message.isEmpty() ? status_detail::DescribeCode(m_code) : m_message; }
    // Notes that do not make the operation fail (shown by the caller); empty when there are none.
    const QStringList& warnings() const { return m_warnings; }
    void addWarning(const QString& warning) { m_warnings << warning; }

private:
    CodeEnum m_code = CodeEnum::Ok;
    QString m_message;
    QStringList m_warnings;
};

// A BasicStatus with the value the operation made; the value is default-constructed on failure.
template <class CodeEnum, class T>
class BasicResult : public BasicStatus<CodeEnum> {
public:
    BasicResult(T value) : m_value(std::move(value)) {}
    BasicResult(BasicStatus<CodeEnum> status) : BasicStatus<CodeEnum>(std::move(status)) {}

    const T& value() const { return m_value; }
    T& value() { return m_value; }

private:
    T m_value{};
};

} // namespace transfold
