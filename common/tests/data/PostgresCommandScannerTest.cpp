// The PostgreSQL command scanner on its own: where a statement ends, and which square brackets
// quote a name, as the server's grammar reads the text.
#include "data/PostgresCommandScanner.h"

#include <gtest/gtest.h>

using forms::CommandScanner;

TEST(PostgresCommandScanner, TellsOneStatementFromSeveral)
{
    struct Case {
        const char *text;
        bool several;
    } cases[] = {
        {"select 1", false},
        {"select 1;", false},
        {"select 1 ; -- the end\n ; /* and */ ;", false},
        {"select 1; select 2", true},
        {"select 1;select 2", true},
        {"select 1 /* a comment; */ ; insert into log values (2)", true},
        {"; select 1", false},
        // A doubled quote stands for itself inside quoted text; the text goes on after it.
        {"select 'it''s; ok'", false},
        {"select 'it''s'; drop table t", true},
        {"select \"a\"\"b;\" from t", false},
        {"select E'\\'; still text'", false},
        {"select E'\\\\'; drop table t", true},
        {"select $$;$$, $tag$ $$; $tag$", false},
        {"select $1; select 2", true},
        {"select 1 /* outer /* inner; */ still; */", false},
        {"select 1 -- ; drop table t", false},
        {"select 1 -- comment\n; drop table t", true},
        // Unclosed quoted text or comments run to the end: the server refuses them itself.
        {"select 'open; drop table t", false},
        {"select 1 /* open; drop table t", false},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(CommandScanner(text).hasSeveralStatements(), c.several) << c.text;
    }
}

TEST(PostgresCommandScanner, GivesBracketedNamesAsTheServersQuotedNames)
{
    struct Case {
        const char *text;
        const char *server;
    } cases[] = {
        {"select * from [职工基本信息]", "select * from \"职工基本信息\""},
        {"select [a b], [c\"d] from [t] where [n] = 1", "select \"a b\", \"c\"\"d\" from \"t\" where \"n\" = 1"},
        {"[t]", "\"t\""},
        // The server's own brackets: subscripts, slices, array constructors and types.
        {"select (array[10,20,30])[2:3]", "select (array[10,20,30])[2:3]"},
        {"select a[1], '{1}'::int[] from t", "select a[1], '{1}'::int[] from t"},
        {"select array[[1,2],[3,4]]", "select array[[1,2],[3,4]]"},
        {"select \"a\"[1] from t", "select \"a\"[1] from t"},
        // Brackets inside quoted text and comments are left as written.
        {"select '[x]', 'it''s [y]' -- [z]\n", "select '[x]', 'it''s [y]' -- [z]\n"},
        {"select /* [x] */ [y]", "select /* [x] */ \"y\""},
        {"select $$[x]$$", "select $$[x]$$"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandScanner(QString::fromUtf8(c.text)).serverCommand(), QString::fromUtf8(c.server)) << c.text;
}
