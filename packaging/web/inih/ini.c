/* An INI reader with inih's default behaviour: [sections], name = value or name : value,
 * comments starting with ';' or '#' (and after " ;" on a line), indented continuation lines,
 * a UTF-8 byte-order mark, lines of up to 200 bytes, and the first bad line's number. */
#include "ini.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_LINE 200
/* This size and MAX_NAME include the terminating null, so copies keep at most 49 characters. */
#define MAX_SECTION 50
#define MAX_NAME 50

static char* rstrip(char* s)
{
    /* Starts at the terminator and steps back before each test; p > s ends the walk on an empty or
       all-blank string. */
    char* p = s + strlen(s);
    while (p > s && isspace((unsigned char)(*--p))) *p = '\0';
    return s;
}

static char* lskip(const char* s)
{
    while (*s && isspace((unsigned char)(*s))) s++;
    return (char*)s;
}

/* The first of chars in s, or an inline comment (';' after whitespace); its end when none. */
static char* find_chars_or_comment(const char* s, const char* chars)
{
    /* Starting at 0 means a ';' in the very first place is ordinary text. "x;y" stays whole, while
       "x ;y" ends after the space. */
    int was_space = 0;
    while (*s && (!chars || !strchr(chars, *s)) && !(was_space && *s == ';')) {
        was_space = isspace((unsigned char)(*s));
        s++;
    }
    return (char*)s;
}

static void copy(char* dest, const char* src, size_t size)
{
    strncpy(dest, src, size - 1);
    /* strncpy writes no terminator when the source fills the buffer, so it is set here. */
    dest[size - 1] = '\0';
}

/* A reader fills str with at most num - 1 characters, up to and including a newline, and returns
   NULL at the end of the input. */
typedef char* (*ini_reader)(char* str, int num, void* stream);

static int parse_stream(ini_reader reader, void* stream, ini_handler handler, void* user)
{
    char line[MAX_LINE];
    char section[MAX_SECTION] = "";
    char prev_name[MAX_NAME] = "";
    int lineno = 0;
    int error = 0;
    while (reader(line, MAX_LINE, stream) != NULL) {
        lineno++;
        char* start = line;
        /* The mark would otherwise become part of the first name or hide a leading '['. */
        if (lineno == 1 && (unsigned char)start[0] == 0xEF && (unsigned char)start[1] == 0xBB &&
            (unsigned char)start[2] == 0xBF) {
            start += 3;
        }
        /* Must be taken before the next line strips the indentation. */
        const int indented = start[0] != '\0' && isspace((unsigned char)start[0]);
        start = lskip(rstrip(start));
        /* strchr also finds the terminating null, which is how an empty line lands here. */
        if (strchr(";#", *start)) {
            /* a comment, or an empty line */
        } else if (*prev_name && *start && indented) {
            char* end = find_chars_or_comment(start, NULL);
            *end = '\0';
            rstrip(start);
            /* A continuation calls the handler again under the previous name. A zero result marks
               the line as an error, but only the first such line is kept and parsing goes on. */
            if (!handler(user, section, prev_name, start) && !error) error = lineno;
        } else if (*start == '[') {
            char* end = find_chars_or_comment(start + 1, "]");
            if (*end == ']') {
                *end = '\0';
                /* The name is cleared after this, so an indented line right after a section header
                   cannot continue a name from the section before. */
                copy(section, start + 1, sizeof section);
                *prev_name = '\0';
            } else if (!error) {
                error = lineno;
            }
        } else if (*start) {
            /* The first separator wins: "a:b=c" gives the name "a" and the value "b=c". */
            char* end = find_chars_or_comment(start, "=:");
            if (*end == '=' || *end == ':') {
                *end = '\0';
                char* name = rstrip(start);
                char* value = end + 1;
                /* The comment is sought before the leading blanks are skipped. In "a= ;c" the
                   space makes ";c" a comment and the value empty; skipped first, ";c" would become
                   the value. */
                end = find_chars_or_comment(value, NULL);
                *end = '\0';
                value = lskip(value);
                rstrip(value);
                copy(prev_name, name, sizeof prev_name);
                if (!handler(user, section, name, value) && !error) error = lineno;
            } else if (!error) {
                error = lineno;
            }
        }
    }
    /* 0 when no line failed. */
    return error;
}

static char* file_reader(char* str, int num, void* stream) { return fgets(str, num, (FILE*)stream); }

int ini_parse(const char* filename, ini_handler handler, void* user)
{
    FILE* file = fopen(filename, "r");
    /* -1 tells a file that did not open from a bad line, whose number is positive. */
    if (!file) return -1;
    const int error = parse_stream(file_reader, file, handler, user);
    fclose(file);
    return error;
}

typedef struct {
    const char* ptr;
    size_t left;
} string_stream;

static char* string_reader(char* str, int num, void* stream)
{
    string_stream* ctx = (string_stream*)stream;
    /* One character and the terminator need two bytes; with less room the reader could not
       advance. */
    if (ctx->left == 0 || num < 2) return NULL;
    char* out = str;
    while (num > 1 && ctx->left != 0) {
        const char c = *ctx->ptr++;
        ctx->left--;
        *out++ = c;
        num--;
        /* The newline is kept, as fgets keeps it, and rstrip() removes it later. */
        if (c == '\n') break;
    }
    *out = '\0';
    return str;
}

int ini_parse_string(const char* string, ini_handler handler, void* user)
{
    /* The text is read in place, so it must be null-terminated and stay unchanged until the parse
       returns. */
    string_stream ctx = {string, strlen(string)};
    return parse_stream(string_reader, &ctx, handler, user);
}
