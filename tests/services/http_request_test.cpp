#include "services/http_request.h"

#include <gtest/gtest.h>

namespace velmara {
namespace {

HttpRequest requestTo(const char* url) {
  HttpRequest request;
  request.url = QUrl(QString::fromUtf8(url));
  request.fields = {{"SOAPAction", "x"}};
  request.body = "body";
  return request;
}

TEST(HttpRequest, HeadNamesTargetAndHost) {
  struct Case {
    const char* url;
    std::string_view target;
    std::string_view host;
  };
  for (const Case& it : std::initializer_list<Case>{
           {"http://example.org", "/", "example.org"},
           {"http://example.org:8080/a b/\xC3\xA9?q=1 2#f", "/a%20b/%C3%A9?q=1%202",
            "example.org:8080"},
           {"https://[::1]:44/x", "/x", "[::1]:44"},
           {"http://b\xC3\xBC"
            "cher.example/",
            "/", "xn--bcher-kva.example"},
       }) {
    EXPECT_EQ(requestHead(requestTo(it.url)), "POST " + std::string(it.target) +
                                                  " HTTP/1.1\r\nHost: " + std::string(it.host) +
                                                  "\r\nSOAPAction: x\r\nConnection: close\r\n\r\n");
  }
}

TEST(HttpRequest, FieldsCannotSmuggleLines) {
  HttpRequest request = requestTo("http://example.org/");
  request.fields = {{"A", "x\r\nEvil: 1"}, {"B\n", "y"}, {"C", "z"}};
  EXPECT_EQ(requestHead(request),
            "POST / HTTP/1.1\r\nHost: example.org\r\nC: z\r\nConnection: close\r\n\r\n");
}

TEST(HttpRequest, OnlyPlainWebAddressesAreUsable) {
  for (const char* url : {"", "example.org", "ftp://example.org/", "file:///etc/passwd", "http://",
                          "http://user:secret@example.org/", "http://a:99999/"}) {
    EXPECT_FALSE(isUsableUrl(QUrl(QString::fromUtf8(url)))) << url;
  }
  EXPECT_TRUE(isUsableUrl(QUrl(QStringLiteral("https://example.org"))));
}

TEST(HttpRequest, RedirectsStayWithTheHost) {
  struct Case {
    const char* from;
    const char* location;
    const char* expected;  ///< empty if not followed
  };
  for (const Case& it : std::initializer_list<Case>{
           {"http://a.org/x", "/y?z", "http://a.org/y?z"},
           {"http://a.org/x/1", "2", "http://a.org/x/2"},
           {"http://a.org/x", "http://A.ORG:80/y", "http://a.org:80/y"},
           {"http://a.org/x", "https://a.org/y", "https://a.org/y"},
           {"https://a.org/x", "http://a.org/y", ""},
           {"http://a.org/x", "http://b.org/y", ""},
           {"http://a.org/x", "//b.org/y", ""},
           {"http://a.org/x", "http://a.org:81/y", ""},
           {"http://a.org/x", "http://a.org.b.org/y", ""},
           {"http://a.org/x", "http://a.org@b.org/y", ""},
           {"http://a.org/x", "file:///etc/passwd", ""},
           {"http://a.org/x", "", ""},
       }) {
    const HttpRequest next = redirectedRequest(requestTo(it.from), 307, it.location);
    EXPECT_EQ(next.url.toString(), QUrl(QString::fromUtf8(it.expected)).toString()) << it.location;
  }
}

TEST(HttpRequest, RedirectsRepeatTheRequestOrOnlyGetTheAnswer) {
  const HttpRequest request = requestTo("http://a.org/x");
  EXPECT_EQ(redirectedRequest(request, 308, "/y").body, "body");
  const HttpRequest other = redirectedRequest(request, 303, "/y");
  EXPECT_EQ(requestHead(other) + other.body,
            "GET /y HTTP/1.1\r\nHost: a.org\r\nConnection: close\r\n\r\n");
}

}  // namespace
}  // namespace velmara
