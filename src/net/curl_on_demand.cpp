// The libcurl functions this program calls, each forwarding to the library loaded the first
// time one of them runs. Linked at start-up, libcurl brings some thirty libraries with it
// (TLS, HTTP/2, IDN, LDAP, Kerberos ...), which costs every start of every program tens of
// milliseconds, also the many runs that never go online. Without the library, the calls fail
// the way libcurl's own calls fail without memory, and the callers report a network error.
#define CURL_DISABLE_TYPECHECK  // these are the functions themselves, not calls through the checks
#include <curl/curl.h>

#include <dlfcn.h>

#include <cstdarg>
#include <initializer_list>

namespace {

void* library() {
  static void* const handle = [] {
    for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"})
      if (void* loaded = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return loaded;
    return static_cast<void*>(nullptr);
  }();
  return handle;
}

template <typename Function>
Function* resolve(const char* name) {
  void* lib = library();
  return lib ? reinterpret_cast<Function*>(dlsym(lib, name)) : nullptr;
}

// The type of a function's first parameter: libcurl versions differ in whether some take a
// const handle, and a definition must match the declaration of the headers at hand.
template <typename Function>
struct FirstParameter;
template <typename Result, typename First, typename... Rest>
struct FirstParameter<Result(First, Rest...)> {
  using type = First;
};

}  // namespace

// `real`: the library's function of the same name as the one being defined, or null.
#define PV_REAL(name) static auto* const real = resolve<decltype(name)>(#name)

extern "C" {

CURLcode curl_global_init(long flags) {
  PV_REAL(curl_global_init);
  return real ? real(flags) : CURLE_FAILED_INIT;
}
CURL* curl_easy_init(void) {
  PV_REAL(curl_easy_init);
  return real ? real() : nullptr;
}
void curl_easy_cleanup(CURL* handle) {
  PV_REAL(curl_easy_cleanup);
  if (real) real(handle);
}
// The one argument after `option` has the type that the option's number range stands for.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
  PV_REAL(curl_easy_setopt);
  if (!real) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  const int kind = static_cast<int>(option) / 10000 * 10000;
  const CURLcode result = kind == CURLOPTTYPE_LONG    ? real(handle, option, va_arg(args, long))
                          : kind == CURLOPTTYPE_OFF_T ? real(handle, option, va_arg(args, curl_off_t))
                                                      : real(handle, option, va_arg(args, void*));
  va_end(args);
  return result;
}
// Every query answers through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
  PV_REAL(curl_easy_getinfo);
  if (!real) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  void* out = va_arg(args, void*);
  va_end(args);
  return real(handle, info, out);
}
void curl_free(void* pointer) {
  PV_REAL(curl_free);
  if (real) real(pointer);
}
time_t curl_getdate(const char* text, const time_t* unused) {
  PV_REAL(curl_getdate);
  return real ? real(text, unused) : -1;
}
curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  PV_REAL(curl_slist_append);
  return real ? real(list, text) : nullptr;
}
void curl_slist_free_all(curl_slist* list) {
  PV_REAL(curl_slist_free_all);
  if (real) real(list);
}
CURLM* curl_multi_init(void) {
  PV_REAL(curl_multi_init);
  return real ? real() : nullptr;
}
CURLMcode curl_multi_cleanup(CURLM* multi) {
  PV_REAL(curl_multi_cleanup);
  return real ? real(multi) : CURLM_BAD_HANDLE;
}
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
  PV_REAL(curl_multi_add_handle);
  return real ? real(multi, handle) : CURLM_BAD_HANDLE;
}
CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
  PV_REAL(curl_multi_remove_handle);
  return real ? real(multi, handle) : CURLM_BAD_HANDLE;
}
CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  PV_REAL(curl_multi_perform);
  return real ? real(multi, running) : CURLM_BAD_HANDLE;
}
CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned count, int timeoutMs, int* ready) {
  PV_REAL(curl_multi_poll);
  return real ? real(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}
CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
  PV_REAL(curl_multi_info_read);
  return real ? real(multi, queued) : nullptr;
}
CURLU* curl_url(void) {
  PV_REAL(curl_url);
  return real ? real() : nullptr;
}
void curl_url_cleanup(CURLU* url) {
  PV_REAL(curl_url_cleanup);
  if (real) real(url);
}
CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* text, unsigned flags) {
  PV_REAL(curl_url_set);
  return real ? real(url, part, text, flags) : CURLUE_OUT_OF_MEMORY;
}
CURLUcode curl_url_get(FirstParameter<decltype(curl_url_get)>::type url, CURLUPart part, char** text, unsigned flags) {
  PV_REAL(curl_url_get);
  return real ? real(url, part, text, flags) : CURLUE_OUT_OF_MEMORY;
}

}  // extern "C"
