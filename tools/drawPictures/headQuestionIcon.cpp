// The picture of the greeting form's show button: the head with a dark magenta question mark
// on its sign.
#include "HeadFigure.h"
#include "Pictures.h"

QByteArray drawHeadQuestionIcon()
{
    const forms::IconImage large = headWithSign(32, {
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
    const forms::IconImage small = headWithSign(16, {
        ".MMM.",
        "...M.",
        "..M..",
        ".....",
        "..M..",
    });
    return forms::iconFileBytes({large, small});
}
