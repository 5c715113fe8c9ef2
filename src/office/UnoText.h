// Between Qt's and UNO's strings, and the text of a UNO exception; for the office layer's own sources.
#pragma once

#include <QString>
#include <com/sun/star/uno/Exception.hpp>
#include <rtl/ustring.hxx>

inline rtl::OUString ToUno(const QString& text)
{
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), sal_Int32(text.size()));
}

inline QString FromUno(const rtl::OUString& text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getStr()), text.getLength());
}

inline QString UnoFailureText(const css::uno::Exception& e)
{
    return e.Message.isEmpty() ? QStringLiteral("The office refused the call.") : FromUno(e.Message);
}
