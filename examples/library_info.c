/* Asks the library for its version, converts a few chart times, and registers
 * a byte resource and a resource loader. Writes library_info.txt. */
#include <stdio.h>
#include <string.h>

#include "zudori/zudori.h"

static const char logo[] = "not really a PNG";

/* Answers one name only and returns false for others. The bytes go into memory from the caller's
   allocate, so the caller decides how that buffer is obtained and released. */
static bool load_from_memory(const char* name, void* (*allocate)(int size), char** data, int* length) {
  if (strcmp(name, "greeting.txt") != 0) return false;
  const char text[] = "hello from the loader";
  *data = (char*)allocate((int)sizeof text);
  if (*data == NULL) return false;
  /* text is a local array that ends with this call, hence the copy. sizeof counts the closing zero
     too, so the length is 22 for 21 letters and spaces. */
  memcpy(*data, text, sizeof text);
  *length = (int)sizeof text;
  return true;
}

int main(void) {
  FILE* out = fopen("library_info.txt", "w");
  if (out == NULL) return 1;

  int version = ZUdori_getVersion();
  /* The top byte is the major number and the next the minor: 0x07010000 would print as 7.1. The
     lower 16 bits show only in the hex form. */
  fprintf(out, "%s\n%s\nversion %d.%d (0x%X)\n\n", ZUdori_getDescription(), ZUdori_getCopyright(),
          version >> 24, (version >> 16) & 0xFF, (unsigned)version);

  double t = ZUdori_chartTime(2001, 1, 1, 0, 0, 0);
  fprintf(out, "chart time of 2001-01-01 00:00:00: %.0f\n", t);
  /* Chart times count seconds, so 1.5 * 86400 = 129600 lands on noon of 2 January 2001. */
  fprintf(out, "one day and a half later it is %d\n", ZUdori_getChartYMD(t + 1.5 * 86400));
  fprintf(out, "the C epoch on the local clock: %.0f\n", ZUdori_chartTime2(0));

  const double days[] = {ZUdori_chartTime(2024, 1, 1, 0, 0, 0), ZUdori_chartTime(2024, 2, 1, 0, 0, 0),
                         ZUdori_chartTime(2024, 3, 1, 0, 0, 0)};
  fprintf(out, "2024-02-15 lies at index %.3f of the first days of January to March\n\n",
          ZUdori_bSearch(days, 3, ZUdori_chartTime(2024, 2, 15, 0, 0, 0)));

  ZUdori_setResource("logo.png", logo, (int)sizeof logo);
  ZUdori_setResourceLoader(load_from_memory);
  fprintf(out, "resource \"@/logo.png\" registered (%d bytes); loader %s\n", (int)sizeof logo,
          ZUdori_getResourceLoader() == load_from_memory ? "installed" : "missing");
  ZUdori_setResource("logo.png", NULL, 0);
  ZUdori_setResourceLoader(NULL);
  fprintf(out, "resource removed; loader %s\n", ZUdori_getResourceLoader() == NULL ? "removed" : "still there");

  /* Closing flushes buffered text, so a late write error still gives exit code 1. */
  return fclose(out) == 0 ? 0 : 1;
}
