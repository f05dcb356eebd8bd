/* Preloaded into a program under measurement: counts the pictures it hands to
 * the display (window-surface updates, renderer presents, GL swaps) in an
 * 8-byte counter mapped from the file named by GRAVELORN_PRESENT_COUNT, which
 * the watcher reads while the program runs. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static volatile uint64_t* counter;

static void Count(void) {
  if (!counter) {
    const char* path = getenv("GRAVELORN_PRESENT_COUNT");
    if (!path) return;
    int fd = open(path, O_RDWR | O_CREAT, 0600);
    if (fd < 0) return;
    if (ftruncate(fd, 8) != 0) {
      close(fd);
      return;
    }
    void* p = mmap(NULL, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (p == MAP_FAILED) return;
    counter = (volatile uint64_t*)p;
  }
  __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
}

#define FORWARD(ret, name, params, args)                   \
  ret name params {                                        \
    static ret(*real) params;                              \
    if (!real) *(void**)(&real) = dlsym(RTLD_NEXT, #name); \
    Count();                                               \
    return real args;                                      \
  }

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Rect SDL_Rect;

FORWARD(int, SDL_UpdateWindowSurface, (SDL_Window * w), (w))
FORWARD(int, SDL_UpdateWindowSurfaceRects, (SDL_Window * w, const SDL_Rect* r, int n), (w, r, n))
FORWARD(void, SDL_RenderPresent, (SDL_Renderer * r), (r))
FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * w), (w))
