// The picture of the greeting form's hide button: the head with a dark red cross on its sign.
#include "HeadFigure.h"
#include "Pictures.h"

QByteArray drawHeadCrossIcon()
{
    const pictures::IconImage large = headWithSign(32, {
        "..........",
        ".rr....rr.",
        "..rr..rr..",
        "...rrrr...",
        "....rr....",
        "....rr....",
        "...rrrr...",
        "..rr..rr..",
        ".rr....rr.",
        "..........",
    });
    const pictures::IconImage small = headWithSign(16, {
        "r...r",
        ".r.r.",
        "..r..",
        ".r.r.",
        "r...r",
    });
    return pictures::iconFileBytes({large, small});
}
