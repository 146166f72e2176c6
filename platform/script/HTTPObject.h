// HTTPObject: the script engine's web request, a TCPObject that sends one
// HTTP/1.0 request once connected and hands the response body's lines to
// onLine (the status line and headers are consumed). The request goes through
// the TCP object's send queue and send cipher like any other bytes.
#pragma once

#include <string>

#include "platform/script/TCPObject.h"

class HTTPObject : public TCPObject {
  DECLARE_CONSOLE_CLASS(HTTPObject, TCPObject)

 public:
  static void initPersistFields() { TCPObject::initPersistFields(); }

  // Connects to "host:port" and requests the URI with the query ("a=1&b=2";
  // empty for none). Spaces, control characters and bytes beyond ASCII in the
  // URI and query are percent-encoded. False for a host that cannot stand in
  // a request header, or a request larger than the send queue's limit.
  bool get(const char* address, const char* uri, const char* query);
  // The same as a form post of the body.
  bool post(const char* address, const char* uri, const char* query, const char* body);

 protected:
  void onConnectionMade() override;
  void handleLine(const std::string& line) override;

 private:
  bool start(const char* address, const std::string& method, const char* uri, const char* query,
             const std::string& extraHeaders, const std::string& body);

  std::string m_request;
  bool m_inHeaders = false;
};
