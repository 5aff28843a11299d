/* The INI reader's interface (inih's, release 55) for a web build made where that library's
 * source package cannot be fetched. scripts/web.sh uses Debian's libinih source when the mirror
 * has it; this stands in only otherwise. */
#ifndef SOLOPOOL_WEB_INI_H
#define SOLOPOOL_WEB_INI_H

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*ini_handler)(void* user, const char* section, const char* name, const char* value);

/* Calls handler for each name=value of the file; 0 on success, the first bad line's number, or
 * -1 when the file cannot be opened. */
int ini_parse(const char* filename, ini_handler handler, void* user);
/* The same for text held in memory. */
int ini_parse_string(const char* string, ini_handler handler, void* user);

#ifdef __cplusplus
}
#endif

#endif
