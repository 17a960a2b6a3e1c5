#include "ui/support/HttpsDownloads.h"

#include <gmock/gmock.h>

#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <memory>

#include "ui/EventLoop.h"

namespace mirvel::ui {
namespace {

/// Of a server on this machine, signed by itself, and its key, which is no secret. Made with
/// `openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 36500 -subj /CN=localhost`
/// and a subjectAltName of DNS:localhost and IP:127.0.0.1; not every machine knows the name.
constexpr char localhostCertificate[] = R"(-----BEGIN CERTIFICATE-----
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
constexpr char localhostKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgBm1NEpdebTRxrMYs
Kwje00YRJwLAoPvJ4AqZp9Z3r46hRANCAATkcJd5BwmoL3IiTXGakJYSc5wRfSvS
Ge8zStlLnwaRvcW2+r0hX+26Lvn/0vQ0C39DSCGGbsf53NTynQH8ZuEH
-----END PRIVATE KEY-----
)";

QSslCertificate certificate() {
  return QSslCertificate(QByteArray(localhostCertificate));
}

QSslConfiguration trustingLocalhost() {
  auto configuration = QSslConfiguration::defaultConfiguration();
  configuration.setCaCertificates({certificate()});
  return configuration;
}

/// Gives the same answer to every request.
class HttpsServer {
 public:
  explicit HttpsServer(QByteArray answer) : m_answer(std::move(answer)) {
    QSslConfiguration configuration;
    configuration.setLocalCertificate(certificate());
    configuration.setPrivateKey(QSslKey(QByteArray(localhostKey), QSsl::Ec));
    m_server.setSslConfiguration(configuration);
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
    QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
      QTcpSocket* connection = m_server.nextPendingConnection();
      QObject::connect(connection, &QTcpSocket::readyRead, connection, [this, connection] {
        connection->readAll();
        connection->write(m_answer);
        connection->disconnectFromHost();
      });
    });
  }
  std::string address() const { return "https://127.0.0.1:" + std::to_string(m_server.serverPort()) + "/feed"; }

 private:
  QByteArray m_answer;
  QSslServer m_server;
};

QByteArray page(const QByteArray& content, const QByteArray& status = "200 OK", const QByteArray& more = "") {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(content.size()) + "\r\n" + more + "\r\n" +
         content;
}

std::shared_ptr<Result<std::string>> get(HttpsDownloads& downloads, const std::string& address) {
  std::shared_ptr<Result<std::string>> result;
  downloads.get(address,
                [&](Result<std::string> answer) { result = std::make_shared<Result<std::string>>(std::move(answer)); });
  EXPECT_TRUE(testdata::eventually([&] { return result != nullptr; }));
  return result;
}

TEST(HttpsDownloads, OnlyATrustedServerIsAsked) {
  HttpsDownloads trusting(trustingLocalhost());
  HttpsDownloads usual;
  const HttpsServer good(page("the feed"));
  const HttpsServer missing(page("no", "404 Not Found"));
  const HttpsServer large(page(QByteArray(2 << 20, 'x')));
  const HttpsServer leading(page("", "302 Found", "Location: http://localhost:1/feed\r\n"));
  const auto result = get(trusting, good.address());
  ASSERT_TRUE(*result) << result->error().text();
  EXPECT_EQ(**result, "the feed");
  struct Row {
    std::string why;
    HttpsDownloads& downloads;
    std::string address;
  };
  const Row table[] = {
      {"a stranger's certificate", usual, good.address()},
      {"a missing page", trusting, missing.address()},
      {"too large a page", trusting, large.address()},
      {"leads to where it isn't safe", trusting, leading.address()},
      {"nobody there", trusting, "https://localhost:1/feed"},
      {"not HTTPS", trusting, "http://localhost/feed"},
      {"a file", trusting, "file:///etc/passwd"},
      {"no address", trusting, "mirvel"},
  };
  for (const Row& row : table) EXPECT_FALSE(*get(row.downloads, row.address)) << row.why;
}

}  // namespace
}  // namespace mirvel::ui
