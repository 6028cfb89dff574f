/*
 * Fetches one address into memory with libcurl, blocking the calling thread until the transfer
 * ends. Fetch sets limits on size, time and redirects, then curl calls back into Write for each
 * piece of the body and into Progress to ask about cancelling. The body is handed over only when
 * the size, transfer and status checks have all passed; otherwise the result carries an error
 * text.
 */
#include "platform/web/HttpFetch.h"

#include <mutex>

#include <curl/curl.h>

namespace platform::web {

namespace {

struct Sink {
    std::string body;
    size_t max = 0;
    bool overflow = false;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    // Tested before appending, so the body cannot grow past the limit: with 900 of 1000 bytes
    // held, a piece of 200 is refused whole. The flag tells Fetch why the transfer stopped.
    if (sink->body.size() + n > sink->max) {
        sink->overflow = true;
        return 0;  // ends the transfer
    }
    sink->body.append(data, n);
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    // A non-zero return makes curl abort, which Fetch then reports as a failed transfer.
    return cancel && cancel->load() ? 1 : 0;
}

void GlobalInit() {
    // Threads making their first fetch together wait here until one of them has finished the
    // setup.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

FetchResult Fetch(const FetchDef& def) {
    FetchResult r;
    if (def.url.rfind("http://", 0) != 0 && def.url.rfind("https://", 0) != 0) {
        r.error = "only http and https addresses are fetched";
        return r;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "the web client could not start";
        return r;
    }
    Sink sink;
    sink.max = def.maxBytes;
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, def.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are checked against their own list, so a reply cannot lead the transfer to another
    // scheme.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(def.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     def.connectTimeoutMs > 0 ? def.connectTimeoutMs : 5000L);
    // Curl reads 0 as no time limit at all, so zero or less falls back to 15 seconds.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, def.totalTimeoutMs > 0 ? def.totalTimeoutMs : 15000L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, def.lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, def.lowSpeedSeconds);
    // Ends the transfer early when the server announces too large a size; Write still counts the
    // bytes when no size is given.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(def.maxBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no alarm signals
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    if (def.cancel) {
        // Curl skips the progress callback unless this is switched to 0. The cancel flag must stay
        // alive until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(def.cancel));
    }
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "OrvaneCommando/1");
    // A body cut short by the server must not pass as whole.
    curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 1L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);
    // Comes before the general check because a refused Write also ends in a curl error, whose text
    // would hide the real reason.
    if (sink.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "the reply is larger than " + std::to_string(def.maxBytes) + " bytes";
        return r;
    }
    if (code != CURLE_OK) {
        r.error = errbuf[0] ? errbuf : curl_easy_strerror(code);
        return r;
    }
    // Curl counts a 404 as a completed transfer, so the status needs its own test.
    if (r.status < 200 || r.status >= 300) {
        r.error = "HTTP status " + std::to_string(r.status);
        return r;
    }
    r.ok = true;
    r.body = std::move(sink.body);
    return r;
}

}  // namespace platform::web
