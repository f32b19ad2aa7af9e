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

// Calls the library's function of the same name, or gives `failure` when there is none.
#define PV_FORWARD(name, failure, ...)                                   \
  static auto* const real = resolve<decltype(name)>(#name);            \
  return real ? real(__VA_ARGS__) : failure

// The one argument after `option` has the type that the option's number range stands for.
template <typename Function, typename Handle, typename Option>
CURLcode forwardOption(Function* real, Handle* handle, Option option, va_list args) {
  if (!real) return CURLE_FAILED_INIT;
  const int kind = static_cast<int>(option) / 10000 * 10000;
  if (kind == CURLOPTTYPE_LONG) return real(handle, option, va_arg(args, long));
  if (kind == CURLOPTTYPE_OFF_T) return real(handle, option, va_arg(args, curl_off_t));
  return real(handle, option, va_arg(args, void*));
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

extern "C" {

CURLcode curl_global_init(long flags) { PV_FORWARD(curl_global_init, CURLE_FAILED_INIT, flags); }
CURL* curl_easy_init(void) { PV_FORWARD(curl_easy_init, nullptr, ); }
void curl_easy_cleanup(CURL* handle) {
  static auto* const real = resolve<decltype(curl_easy_cleanup)>("curl_easy_cleanup");
  if (real) real(handle);
}
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
  static auto* const real = resolve<decltype(curl_easy_setopt)>("curl_easy_setopt");
  va_list args;
  va_start(args, option);
  const CURLcode result = forwardOption(real, handle, option, args);
  va_end(args);
  return result;
}
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
  static auto* const real = resolve<decltype(curl_easy_getinfo)>("curl_easy_getinfo");
  if (!real) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  void* out = va_arg(args, void*);  // every query answers through a pointer
  va_end(args);
  return real(handle, info, out);
}
void curl_free(void* pointer) {
  static auto* const real = resolve<decltype(curl_free)>("curl_free");
  if (real) real(pointer);
}
time_t curl_getdate(const char* text, const time_t* unused) { PV_FORWARD(curl_getdate, -1, text, unused); }
curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  PV_FORWARD(curl_slist_append, nullptr, list, text);
}
void curl_slist_free_all(curl_slist* list) {
  static auto* const real = resolve<decltype(curl_slist_free_all)>("curl_slist_free_all");
  if (real) real(list);
}
CURLM* curl_multi_init(void) { PV_FORWARD(curl_multi_init, nullptr, ); }
CURLMcode curl_multi_cleanup(CURLM* multi) { PV_FORWARD(curl_multi_cleanup, CURLM_BAD_HANDLE, multi); }
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
  PV_FORWARD(curl_multi_add_handle, CURLM_BAD_HANDLE, multi, handle);
}
CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
  PV_FORWARD(curl_multi_remove_handle, CURLM_BAD_HANDLE, multi, handle);
}
CURLMcode curl_multi_perform(CURLM* multi, int* running) { PV_FORWARD(curl_multi_perform, CURLM_BAD_HANDLE, multi, running); }
CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned count, int timeoutMs, int* ready) {
  PV_FORWARD(curl_multi_poll, CURLM_BAD_HANDLE, multi, extra, count, timeoutMs, ready);
}
CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) { PV_FORWARD(curl_multi_info_read, nullptr, multi, queued); }
CURLU* curl_url(void) { PV_FORWARD(curl_url, nullptr, ); }
void curl_url_cleanup(CURLU* url) {
  static auto* const real = resolve<decltype(curl_url_cleanup)>("curl_url_cleanup");
  if (real) real(url);
}
CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* text, unsigned flags) {
  PV_FORWARD(curl_url_set, CURLUE_OUT_OF_MEMORY, url, part, text, flags);
}
CURLUcode curl_url_get(FirstParameter<decltype(curl_url_get)>::type url, CURLUPart part, char** text, unsigned flags) {
  PV_FORWARD(curl_url_get, CURLUE_OUT_OF_MEMORY, url, part, text, flags);
}

}  // extern "C"
