/*
 * Checks the rules for names inside a GOB: how a path becomes an entry name, which names DOS would
 * take, and when two names count as the same. The functions are called directly on strings, with
 * no archive involved, and a refused name is identified by the exact reason text it gives.
 */
#include "gob/gob_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GobNames, EntryNameIsTheLastComponentUpperCased) {
  struct Case {
    std::string path, name;
  };
  // Both slash kinds separate components, and a path ending in one yields an empty name rather
  // than the directory's.
  for (const Case& c : std::vector<Case>{
           {"sprite.wax", "SPRITE.WAX"},
           {"dir/sub/Hero.Wax", "HERO.WAX"},
           {"dir\\sub\\hero.wax", "HERO.WAX"},
           {"/abs/x", "X"},
           {"dir/", ""},
           {"ä.wax", "ä.WAX"},  // only ASCII letters change
       })
    EXPECT_EQ(gob::EntryNameOfPath(c.path), c.name) << c.path;
}

TEST(GobNames, DosFileNamesOnly) {
  // These border on the device names: COM and LPT need one digit from 1 to 9, so COM0, COM10 and a
  // bare LPT are ordinary names.
  for (const char* name :
       {"A", "SPRITE.WAX", "12345678.123", "X.Y", "lower.wax", "!#$%&'()", "-@^_`{}~.~", "CONS",
        "CON1.TXT", "COM0", "COM10", "LPT", "AUXX.TXT", "NULL"})
    EXPECT_EQ(gob::WhyNotDosName(name), "") << name;
  struct Case {
    std::string name, why;
  };
  const std::string form =
      "is not of the DOS form: 1 to 8 characters, optionally a dot and 1 to 3 more";
  const std::string character = "has a character that DOS does not allow in file names";
  // Some names break several rules, and the reason shows which wins: "../X" is refused for its
  // slash before its dots, and ".." for its dots before its form. Device names are judged without
  // case and by the part before the dot, so "Con.txt" is one. The embedded NUL needs the explicit
  // length 5, or the string would end at "NUL" and be refused as a device instead.
  for (const Case& c : std::vector<Case>{
           {"", "is empty"},
           {"123456789", form},
           {"123456789.A", form},
           {"A.1234", form},
           {".WAX", form},
           {"NAME.", form},
           {".", form},
           {"..", "has more than one dot"},
           {"A.B.C", "has more than one dot"},
           {"../X", character},
           {"SUB/X", character},
           {"SUB\\X", character},
           {"C:X", character},
           {"A B", character},
           {"A*", character},
           {"A?", character},
           {"A+B", character},
           {"A,B", character},
           {"A;B", character},
           {"A=B", character},
           {"A[B]", character},
           {"A\"B", character},
           {"A<B>", character},
           {"A|B", character},
           {"TAB\t", character},
           {std::string("NUL\0X", 5), character},
           {"\x7f", character},
           {"\xc3\xa4.WAX", character},
           {"CON", "is a DOS device name"},
           {"con", "is a DOS device name"},
           {"Con.txt", "is a DOS device name"},
           {"PRN.A", "is a DOS device name"},
           {"AUX", "is a DOS device name"},
           {"NUL.WAX", "is a DOS device name"},
           {"COM1", "is a DOS device name"},
           {"com9.x", "is a DOS device name"},
           {"LPT1", "is a DOS device name"},
           {"LPT9.GOB", "is a DOS device name"},
       })
    EXPECT_EQ(gob::WhyNotDosName(c.name), c.why) << c.name;
}

TEST(GobNames, MatchedWithoutRegardToCase) {
  EXPECT_TRUE(gob::SameEntryName("SPRITE.WAX", "sprite.wax"));
  EXPECT_TRUE(gob::SameEntryName("Sprite.Wax", "sPRITE.wAX"));
  EXPECT_FALSE(gob::SameEntryName("SPRITE.WAX", "SPRITE.WA"));
  EXPECT_FALSE(gob::SameEntryName("A-B", "A_B"));
  // These are the UTF-8 bytes of ä and Ä, which differ only in the second byte.
  EXPECT_FALSE(gob::SameEntryName("\xc3\xa4", "\xc3\x84"));  // no folding beyond ASCII
}

}  // namespace
