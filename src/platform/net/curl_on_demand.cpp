// libcurl is loaded when the game first makes a request or checks an address, on the thread
// that does so, rather than with the program: it brings some thirty libraries of its own
// (TLS, LDAP, Kerberos, SSH...), and linking them all would cost every start of a window about
// 10 ms before main even runs. These are the few curl functions the game calls; each forwards
// to libcurl's own, and reports a failure of its kind when libcurl cannot be loaded.
#include <curl/curl.h>

#include <cstdarg>

#include "platform/core/on_demand.h"

namespace {

void* library() {
    static void* lib = engine::openOnDemand("libcurl.so.4", "http", "libcurl");
    return lib;
}

template <class F>
F real(const char* name) {
    return engine::functionOf<F>(library(), name);
}

}  // namespace

// Each forwarder looks its function up once; the parentheses keep curl's type-checking
// macros of the same names out.
#define FORWARD(ret, name, params, args, failed) \
    extern "C" ret(name) params {                \
        using F = ret(*) params;                 \
        static const F f = real<F>(#name);       \
        return f ? f args : failed;              \
    }

FORWARD(CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
FORWARD(CURL*, curl_easy_init, (void), (), nullptr)
FORWARD(const char*, curl_easy_strerror, (CURLcode c), (c), "libcurl is not loaded")
FORWARD(struct curl_slist*, curl_slist_append, (struct curl_slist * list, const char* data),
        (list, data), nullptr)
FORWARD(CURLM*, curl_multi_init, (void), (), nullptr)
FORWARD(CURLMcode, curl_multi_add_handle, (CURLM * m, CURL* e), (m, e), CURLM_INTERNAL_ERROR)
FORWARD(CURLMcode, curl_multi_remove_handle, (CURLM * m, CURL* e), (m, e), CURLM_INTERNAL_ERROR)
FORWARD(CURLMcode, curl_multi_perform, (CURLM * m, int* running), (m, running),
        CURLM_INTERNAL_ERROR)
FORWARD(CURLMcode, curl_multi_poll,
        (CURLM * m, struct curl_waitfd extra[], unsigned int n, int timeoutMs, int* ret),
        (m, extra, n, timeoutMs, ret), CURLM_INTERNAL_ERROR)
FORWARD(CURLMcode, curl_multi_wakeup, (CURLM * m), (m), CURLM_INTERNAL_ERROR)
FORWARD(CURLMsg*, curl_multi_info_read, (CURLM * m, int* left), (m, left), nullptr)
FORWARD(CURLMcode, curl_multi_cleanup, (CURLM * m), (m), CURLM_INTERNAL_ERROR)
FORWARD(const char*, curl_multi_strerror, (CURLMcode c), (c), "libcurl is not loaded")
FORWARD(CURLU*, curl_url, (void), (), nullptr)
FORWARD(CURLUcode, curl_url_set, (CURLU * u, CURLUPart what, const char* part, unsigned int flags),
        (u, what, part, flags), CURLUE_OUT_OF_MEMORY)
FORWARD(CURLUcode, curl_url_get, (CURLU * u, CURLUPart what, char** part, unsigned int flags),
        (u, what, part, flags), CURLUE_OUT_OF_MEMORY)
FORWARD(const char*, curl_url_strerror, (CURLUcode c), (c), "libcurl is not loaded")

#undef FORWARD

// Nothing to free or clean up is ever made without libcurl.
#define FORWARD_VOID(name, params, args)   \
    extern "C" void(name) params {         \
        using F = void(*) params;          \
        static const F f = real<F>(#name); \
        if (f) f args;                     \
    }

FORWARD_VOID(curl_easy_cleanup, (CURL * e), (e))
FORWARD_VOID(curl_slist_free_all, (struct curl_slist * list), (list))
FORWARD_VOID(curl_url_cleanup, (CURLU * u), (u))
FORWARD_VOID(curl_free, (void* p), (p))

#undef FORWARD_VOID

// The option's number tells the type of its one argument, as in libcurl itself.
extern "C" CURLcode(curl_easy_setopt)(CURL* e, CURLoption option, ...) {
    using F = CURLcode (*)(CURL*, CURLoption, ...);
    static const F f = real<F>("curl_easy_setopt");
    if (!f) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, option);
    CURLcode rc;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        rc = f(e, option, va_arg(ap, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        rc = f(e, option, va_arg(ap, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        rc = f(e, option, va_arg(ap, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        rc = f(e, option, va_arg(ap, curl_off_t));
    else
        rc = f(e, option, va_arg(ap, void*));
    va_end(ap);
    return rc;
}

// Every piece of information is asked for with a pointer to where it goes.
extern "C" CURLcode(curl_easy_getinfo)(CURL* e, CURLINFO info, ...) {
    using F = CURLcode (*)(CURL*, CURLINFO, ...);
    static const F f = real<F>("curl_easy_getinfo");
    if (!f) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, info);
    void* to = va_arg(ap, void*);
    va_end(ap);
    return f(e, info, to);
}
