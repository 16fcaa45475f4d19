// The picture of the greeting form's show button: the head with a dark magenta question mark
// on its sign.
#include "HeadFigure.h"
#include "Pictures.h"

QByteArray drawHeadQuestionIcon()
{
    const pictures::IconImage large = headWithSign(32, {
        "..........",
        "...mmmm...",
        "..mm..mm..",
        "......mm..",
        ".....mm...",
        "....mm....",
        "....mm....",
        "..........",
        "....mm....",
        "....mm....",
    });
    const pictures::IconImage small = headWithSign(16, {
        ".mmm.",
        "...m.",
        "..m..",
        ".....",
        "..m..",
    });
    return pictures::iconFileBytes({large, small});
}
