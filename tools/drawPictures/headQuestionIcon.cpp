// The picture of the greeting form's show button: the head with a dark magenta question mark
// on its sign.
#include "HeadFigure.h"
#include "Pictures.h"

QByteArray drawHeadQuestionIcon()
{
    const pictures::IconImage large = headWithSign(32, {
        "..........",
        "...MMMM...",
        "..MM..MM..",
        "......MM..",
        ".....MM...",
        "....MM....",
        "....MM....",
        "..........",
        "....MM....",
        "....MM....",
    });
    const pictures::IconImage small = headWithSign(16, {
        ".MMM.",
        "...M.",
        "..M..",
        ".....",
        "..M..",
    });
    return pictures::iconFileBytes({large, small});
}
