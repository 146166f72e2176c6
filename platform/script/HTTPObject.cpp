/*
 * Builds a whole HTTP/1.0 request as one string before connecting and sends it once the connection
 * is made. get and post both go through start, which checks the host, encodes the target and
 * leaves the text in m_request for onConnectionMade to queue. Response lines then reach
 * handleLine, where m_inHeaders decides whether they are dropped or passed on to TCPObject.
 */
#include "platform/script/HTTPObject.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/script/Console.h"
#include "platform/script/ConsoleRegistration.h"

CONSOLE_FILE(Con::registerHTTPObject);

IMPLEMENT_CONSOLE_CLASS(HTTPObject, TCPObject);

namespace {

// Keeps the request line one line: nothing in it can end it or add a header.
std::string encodeRequestText(const char* text) {
  std::string out;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    // A space becomes "%20" and a carriage return "%0D". "%" itself passes through, so text that
    // is already encoded is not encoded twice.
    if (*c <= ' ' || *c >= 0x7F) {
      char escaped[4];
      std::snprintf(escaped, sizeof(escaped), "%%%02X", *c);
      out += escaped;
    } else {
      out += static_cast<char>(*c);
    }
  }
  return out;
}

// The "host:port" of the address for the Host header; false when it holds
// anything a header line cannot.
bool hostOf(const char* address, std::string& host) {
  host = address ? address : "";
  // The prefix is part of the address syntax, not of the Host header: "ip:example:80" gives
  // "example:80".
  if (host.size() >= 3 && ::strncasecmp(host.c_str(), "IP:", 3) == 0) host.erase(0, 3);
  if (host.empty()) return false;
  for (unsigned char c : host)
    if (c <= ' ' || c >= 0x7F) return false;
  return true;
}

}  // namespace

bool HTTPObject::start(const char* address, const std::string& method, const char* uri,
                       const char* query, const std::string& extraHeaders,
                       const std::string& body) {
  std::string host;
  if (!hostOf(address, host)) return false;
  std::string target = encodeRequestText(uri && *uri ? uri : "/");
  if (query && *query) {
    target += '?';
    target += encodeRequestText(query);
  }
  std::string request =
      method + " " + target + " HTTP/1.0\r\nHost: " + host + "\r\n" + extraHeaders + "\r\n" + body;
  if (request.size() > kMaxQueuedBytes) return false;  // it could never enter the send queue
  // Both fields are set before connect because the connection's callbacks read them. The refusals
  // above return earlier and leave a previous request as it was.
  m_request.swap(request);
  m_inHeaders = true;
  connect(address);
  return true;
}

bool HTTPObject::get(const char* address, const char* uri, const char* query) {
  return start(address, "GET", uri, query, "", "");
}

bool HTTPObject::post(const char* address, const char* uri, const char* query, const char* body) {
  const std::string content = body ? body : "";
  const std::string headers =
      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
      std::to_string(content.size()) + "\r\n";
  return start(address, "POST", uri, query, headers, content);
}

void HTTPObject::onConnectionMade() {
  std::string request;
  request.swap(m_request);
  queueBytes(request.data(), request.size());
}

void HTTPObject::handleLine(const std::string& line) {
  if (m_inHeaders) {
    // The first empty line ends the headers and is itself dropped; later empty lines belong to the
    // body and are passed on.
    m_inHeaders = !line.empty();
    return;
  }
  TCPObject::handleLine(line);
}

CONSOLE_METHOD(HTTPObject, get, bool, 4, 5, "(addr, requestURI, query)") {
  return object->get(argv[2], argv[3], argc > 4 ? argv[4] : "");
}

CONSOLE_METHOD(HTTPObject, post, bool, 6, 6, "(addr, requestURI, query, post)") {
  return object->post(argv[2], argv[3], argv[4], argv[5]);
}
