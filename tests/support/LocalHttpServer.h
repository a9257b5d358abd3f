#pragma once
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace Testing {

// An HTTP server for tests on 127.0.0.1 and a free port, serving in the background from construction
// until destruction. Routes (GET) are added at any time; an unknown path is a 404.
class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Answers `path` with a fixed body and status.
    void Serve(std::string path, std::string body, int status = 200,
               std::string contentType = "application/octet-stream");
    // Announces `declaredLength` bytes, sends `head`, then stalls: nothing more is sent until the
    // server stops.
    void ServeStalling(std::string path, std::string head, std::size_t declaredLength);

    // Sends `chunk` `count` times as a chunked body (no length announced), `intervalMs` apart.
    void ServeChunked(std::string path, std::string chunk, int count, int intervalMs);

    // Requests received for `path` so far (unknown paths included).
    int RequestCount(const std::string& path) const;
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(std::string_view path) const;
    int port() const { return port_; }

private:
    struct Route {
        int status = 200;
        std::string contentType;
        std::string body;
        std::size_t stallAfterBodyOf = 0;  // non-zero: the declared length of a stalling body
        int chunks = 0;                    // non-zero: the body is `chunks` times `body`, chunked
        int chunkIntervalMs = 0;
    };

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> counts_;
};

}  // namespace Testing
