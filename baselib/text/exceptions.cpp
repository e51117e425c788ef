/*
 * Defines three exception classes that each keep one message string and return a copy of it from
 * What. Default construction stores a fixed unknown-exception text, and copying and destruction
 * are compiler-generated. CLocalSocketException adds nothing to CSocketException.
 */
#include <gravik/exceptions.h>

namespace {
const char* const kUnknown = "Unknown Exception!";
}

CSocketException::CSocketException() : m_strMessage(kUnknown) {}
CSocketException::CSocketException(const std::string& message) : m_strMessage(message) {}
CSocketException::CSocketException(const CSocketException& other) = default;
CSocketException& CSocketException::operator=(const CSocketException& other) = default;
CSocketException::~CSocketException() = default;
// Returns by value, so the caller's string stays valid after the exception is gone.
std::string CSocketException::What()
{
    return m_strMessage;
}

// The base default constructor supplies the unknown-exception text.
CLocalSocketException::CLocalSocketException() = default;
CLocalSocketException::CLocalSocketException(const std::string& message) : CSocketException(message)
{
}
CLocalSocketException::CLocalSocketException(const CLocalSocketException& other) = default;
CLocalSocketException& CLocalSocketException::operator=(const CLocalSocketException& other) =
    default;
CLocalSocketException::~CLocalSocketException() = default;

CMyFileException::CMyFileException() : m_strMessage(kUnknown) {}
CMyFileException::CMyFileException(const std::string& message) : m_strMessage(message) {}
CMyFileException::CMyFileException(const CMyFileException& other) = default;
CMyFileException& CMyFileException::operator=(const CMyFileException& other) = default;
CMyFileException::~CMyFileException() = default;
std::string CMyFileException::What()
{
    return m_strMessage;
}

CGbUnicodeException::CGbUnicodeException() : m_strMessage(kUnknown) {}
CGbUnicodeException::CGbUnicodeException(const std::string& message) : m_strMessage(message) {}
CGbUnicodeException::CGbUnicodeException(const CGbUnicodeException& other) = default;
CGbUnicodeException& CGbUnicodeException::operator=(const CGbUnicodeException& other) = default;
CGbUnicodeException::~CGbUnicodeException() = default;
std::string CGbUnicodeException::What()
{
    return m_strMessage;
}
