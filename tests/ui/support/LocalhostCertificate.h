#pragma once

namespace mirvel::testdata {

/// Of a server on this machine, signed by itself, and its key, which is no secret. Made with
/// `openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 36500 -subj /CN=localhost`
/// and a subjectAltName of DNS:localhost and IP:127.0.0.1; not every machine knows the name.
inline constexpr char localhostCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBmzCCAUGgAwIBAgIUFbuTA1JFuZMVFn5t55+l18f+9TYwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJbG9jYWxob3N0MCAXDTI2MTEyMTIxMDc0M1oYDzIxMjYxMDI4
MjEwNzQzWjAUMRIwEAYDVQQDDAlsb2NhbGhvc3QwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAATkcJd5BwmoL3IiTXGakJYSc5wRfSvSGe8zStlLnwaRvcW2+r0hX+26
Lvn/0vQ0C39DSCGGbsf53NTynQH8ZuEHo28wbTAdBgNVHQ4EFgQU6MKTM2i7jCOg
i/t1+OrIrsnYpe0wHwYDVR0jBBgwFoAU6MKTM2i7jCOgi/t1+OrIrsnYpe0wGgYD
VR0RBBMwEYIJbG9jYWxob3N0hwR/AAABMA8GA1UdEwEB/wQFMAMBAf8wCgYIKoZI
zj0EAwIDSAAwRQIhAPutx70EeqC0wzsZ6g/3xD/+rOtXCr4TCcDxWfW6OXpaAiAL
sldIITy5ACINUdv/AtHTAtF/tT6436cie0TWmnua+w==
-----END CERTIFICATE-----
)";
inline constexpr char localhostKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgBm1NEpdebTRxrMYs
Kwje00YRJwLAoPvJ4AqZp9Z3r46hRANCAATkcJd5BwmoL3IiTXGakJYSc5wRfSvS
Ge8zStlLnwaRvcW2+r0hX+26Lvn/0vQ0C39DSCGGbsf53NTynQH8ZuEH
-----END PRIVATE KEY-----
)";

}  // namespace mirvel::testdata
