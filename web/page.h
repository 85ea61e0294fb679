// What the program asks of the page around it (web/page.js).
#pragma once

extern "C" {
// The seed the address's ?seed=N asks for, or -1 when it names none or a bad one.
double page_addressseed();
// Shows "seed N" with a link to the address that repeats the session.
void page_showseed(unsigned seed);
// Offers the file at path as a download of the same name, and removes it.
void page_offerdownload(const char* path);
}
