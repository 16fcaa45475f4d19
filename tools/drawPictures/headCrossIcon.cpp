// The picture of the greeting form's hide button: the head with a dark red cross on its sign.
#include "HeadFigure.h"
#include "Pictures.h"

QByteArray drawHeadCrossIcon()
{
    const pictures::IconImage large = headWithSign(32, {
        "..........",
        ".RR....RR.",
        "..RR..RR..",
        "...RRRR...",
        "....RR....",
        "....RR....",
        "...RRRR...",
        "..RR..RR..",
        ".RR....RR.",
        "..........",
    });
    const pictures::IconImage small = headWithSign(16, {
        "R...R",
        ".R.R.",
        "..R..",
        ".R.R.",
        "R...R",
    });
    return pictures::iconFileBytes({large, small});
}
