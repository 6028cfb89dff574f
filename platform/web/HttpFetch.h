#pragma once
// One bounded HTTP(S) GET for the game's downloads (the cross-promotion catalogue and its pictures).
// Only http and https are fetched, redirects included (at most a few), TLS is verified, the whole
// transfer and the connection have time limits, and a body larger than the cap ends the transfer.
// Blocking: call it from a worker thread.
#include <atomic>
#include <string>

namespace platform::web {

struct FetchDef {
    std::string url;
    long connectTimeoutMs = 5000;  // milliseconds to connect, > 0
    long totalTimeoutMs = 15000;   // milliseconds for the whole transfer, > 0
    size_t maxBytes = 256 * 1024;  // bytes of body accepted
    int maxRedirects = 3;
    long lowSpeedBytes = 64;  // a transfer slower than this (bytes/s) for lowSpeedSeconds fails
    long lowSpeedSeconds = 5;
    const std::atomic<bool>* cancel = nullptr;  // set: the transfer stops at its next progress call
};

struct FetchResult {
    bool ok = false;    // a 2xx reply whose whole body arrived within the cap
    long status = 0;    // the HTTP status of the last reply, 0 when none came
    std::string body;   // empty unless ok
    std::string error;  // why not, for the log (never the body)
};

FetchResult Fetch(const FetchDef& def);

}  // namespace platform::web
