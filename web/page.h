// What the program asks of the page around it (web/page.js).
#pragma once

extern "C" {
// The seed the address's ?seed=N asks for, or -1 when it names none or a bad one.
double page_addressseed();
// Shows "seed N" with a link to the address that repeats the session.
void page_showseed(unsigned seed);
// Keeps the page's session where the page's controls and tests find it (Module.session),
// for the calls web/main.cpp exports.
void page_holdsession(const void* session);
// Says on the page that the program has ended (key Escape).
void page_showended();
// Offers the file at path, if there is one, as a download of the same name, and removes it.
void page_offerdownload(const char* path);
}
