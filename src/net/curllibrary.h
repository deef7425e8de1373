#pragma once

// libcurl, opened when the first HTTP exchange needs it rather than by the dynamic loader at
// program start. Loading it and the libraries it pulls in (TLS, Kerberos, LDAP, SSH, IDN, ...)
// costs about as much as a bare Qt window's whole start, and an ordinary start has no HTTP
// exchange before its first screen. The functions the client calls are this one table.
//
// Only httppost.cpp uses it; the rest of the program speaks HTTP through httppost.

#include <QString>

#include <curl/curl.h>

namespace curllibrary {

struct Functions {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// The table, loading and initialising the library on the first call, from any thread: a caller
// that comes while another one loads waits for it. Null when the library cannot be loaded, and
// *error then says why. A failed load is not tried again: the library does not appear during a
// run, and every exchange would pay for the search.
const Functions *Get(QString *error = nullptr);

// Loads the library on a thread of its own, so that the first exchange finds it ready. Does
// nothing once it is loaded, loading or failed.
void WarmUp();

bool IsLoaded();

// Tests: the file to open instead of libcurl (empty: libcurl again). Waits for a warm-up that
// is running and forgets the outcome of the earlier load, so the next Get() tries this name.
void SetLibraryNameForTest(const QString &fileName);

} // namespace curllibrary
