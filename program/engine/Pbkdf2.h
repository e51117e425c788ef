// PBKDF2 with HMAC-SHA256 (RFC 8018, section 5.2), for the password lines of earlier versions.
// Built on libsodium's HMAC-SHA256, so that the program needs no second cryptographic library.
#pragma once

#include <QByteArray>

// The AKeyBytes-byte key derived from APassword and ASalt with AIterations rounds
// (AIterations >= 1, AKeyBytes >= 1; the caller bounds both).
QByteArray Pbkdf2HmacSha256(const QByteArray& APassword, const QByteArray& ASalt, int AIterations,
                            qsizetype AKeyBytes);
