/* zudori: the whole public interface. Include this one header. */
#ifndef ZUDORI_H
#define ZUDORI_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_static.h"
#include "zudori/zudori_drawarea.h"
#include "zudori/zudori_arraymath.h"

#endif /* ZUDORI_H */
