/*
 * Serves canned GET responses on a loopback port from a background thread. Tests register routes
 * by path at any time, and the handler looks them up for each request, counts it and answers with
 * a plain, chunked or stalling body. One mutex guards the routes, the counts and the stop flag.
 * Slow responses wait on a condition variable, so the destructor can wake them and then join the
 * thread.
 */
#include "support/LocalHttpServer.h"

#include <httplib.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace Testing {

LocalHttpServer::LocalHttpServer() : server_(std::make_unique<httplib::Server>()) {
    // One request per connection: a stop never waits for an idle keep-alive connection.
    server_->set_keep_alive_max_count(1);
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        // Counted before the lookup, so requests answered with 404 count too.
        ++counts_[request.path];
        auto found = routes_.find(request.path);
        if (found == routes_.end()) {
            response.status = 404;
            response.set_content("Not Found", "text/plain");
            return;
        }
        // Copied so that the lock can go: the content providers below run after this handler
        // returns and take the mutex themselves, and the route may be replaced meanwhile.
        Route route = found->second;
        lock.unlock();
        response.status = route.status;
        if (route.chunks > 0) {
            // Shared because the provider outlives this handler and is called repeatedly; each
            // response has its own count.
            auto sent = std::make_shared<int>(0);
            response.set_chunked_content_provider(
                route.contentType, [this, route, sent](std::size_t, httplib::DataSink& sink) {
                    if (*sent == route.chunks) {
                        sink.done();
                        return true;
                    }
                    // The pause comes between chunks, not before the first: 3 chunks at 50 ms take
                    // about 100 ms. A stop during the pause ends the response early.
                    if (*sent > 0) {
                        std::unique_lock wait(mutex_);
                        if (stopping_.wait_for(wait, std::chrono::milliseconds(route.chunkIntervalMs),
                                               [this] { return stopped_; }))
                            return false;
                    }
                    ++*sent;
                    return sink.write(route.body.data(), route.body.size());
                });
            return;
        }
        if (route.stallAfterBodyOf == 0) {
            response.set_content(route.body, route.contentType.c_str());
            return;
        }
        // Declares more bytes than it sends. With a head of 4 bytes and a declared length of 10,
        // the client gets 4 bytes and then waits until the server stops.
        response.set_content_provider(
            route.stallAfterBodyOf, route.contentType,
            [this, head = route.body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // Resumes at the offset reached so far, in case the head goes out in several
                // writes.
                if (offset < head.size()) return sink.write(head.data() + offset, head.size() - offset);
                std::unique_lock wait(mutex_);
                stopping_.wait(wait, [this] { return stopped_; });
                return false;
            });
    });
    // Bound (and listening) before the constructor returns, so requests may start at once.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LocalHttpServer: cannot bind a port on 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the accept loop runs would be lost, and the destructor would wait for ever.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a provider about to wait cannot miss the notification.
        stopped_ = true;
    }
    // Waiting providers must be woken before the join, since they occupy threads the server has to
    // finish.
    stopping_.notify_all();
    server_->stop();
    thread_.join();
}

void LocalHttpServer::Serve(std::string path, std::string body, int status, std::string contentType) {
    std::lock_guard lock(mutex_);
    routes_[std::move(path)] = Route{status, std::move(contentType), std::move(body), 0};
}

void LocalHttpServer::ServeStalling(std::string path, std::string head, std::size_t declaredLength) {
    std::lock_guard lock(mutex_);
    routes_[std::move(path)] = Route{200, "application/octet-stream", std::move(head), declaredLength};
}

void LocalHttpServer::ServeChunked(std::string path, std::string chunk, int count, int intervalMs) {
    std::lock_guard lock(mutex_);
    // With a count of 0 the handler treats this as a plain route and sends the chunk once as the
    // whole body.
    Route route{200, "application/octet-stream", std::move(chunk), 0};
    route.chunks = count;
    route.chunkIntervalMs = intervalMs;
    routes_[std::move(path)] = std::move(route);
}

int LocalHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = counts_.find(path);
    return found == counts_.end() ? 0 : found->second;
}

std::string LocalHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

}  // namespace Testing
