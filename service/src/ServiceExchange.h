#ifndef TOLKMAPS_SERVICE_SERVICEEXCHANGE_H
#define TOLKMAPS_SERVICE_SERVICEEXCHANGE_H

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tolkmaps::service {

// One request as the service's handlers see it, whatever carried it.
struct ServiceRequest {
    std::string remoteAddress;
    std::string method;
    std::string target;  // path and query as sent
    std::string path;    // the target up to its '?'
    std::vector<std::pair<std::string, std::string>> headers;

    // The value of the first header of that name (any case), or "".
    std::string header(const std::string& name) const;
};

// An answer body: immutable and shared by every answer that sends it, so
// that a connection holds a reference while it writes, not a copy.
using SharedBody = std::shared_ptr<const std::string>;

// Makes a body of bytes.
inline SharedBody sharedBody(std::string bytes) { return std::make_shared<const std::string>(std::move(bytes)); }

// One answer: status, content type, body (null: none) and any further header
// lines.
struct ServiceAnswer {
    int status = 200;
    std::string contentType;
    SharedBody body;
    std::vector<std::pair<std::string, std::string>> headers;

    size_t bodySize() const { return body ? body->size() : 0; }
};

// Hands a request's answer to its connection: called once, from any thread.
using ServiceReply = std::function<void(ServiceAnswer)>;

// What a connection asks of the service: the answer to a request (given to
// the reply, at once or later from another thread, so that a request that
// waits on something slow holds up no other), the answer to a request
// refused before it reached the service (status and reason), and the
// access-log line of an answered request.
struct ServiceHandlers {
    std::function<void(const ServiceRequest&, ServiceReply)> answer;
    std::function<ServiceAnswer(int status, const std::string& reason)> refusal;
    std::function<void(const std::string& remote, const std::string& method, const std::string& target,
                       int status, size_t bytes, double milliseconds)>
        log;
};

}  // namespace tolkmaps::service

#endif
