// The work-piece list and editor of the selected axis over the simulated board.

#include "IniFile.h"
#include "NumberBox.h"
#include "WindowFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

namespace {

// The command expected in the frames that apply a work piece's offset.
constexpr std::uint8_t kSetW0xValue = 21;

class WorkPieces : public WindowTest {
protected:
    // Each test starts on the list of axis 1, with the requests made while opening it discarded,
    // so TakeRequests shows only the test's own.
    WorkPieces() {
        Create();
        Row(1).W->click(); // the list of axis 1
        TakeRequests();
    }
    // Reaches the axis's piece directly, so a test can set its state without going through the
    // editor.
    TWorkPiece& Piece(int k) { return *Link().axis(1)->Params().W0xList[k]; }
    // The whole file as text, so a refused offset can be shown to leave it byte for byte
    // unchanged.
    std::string SavedFile() const { return ReadWholeFile(folder.file("DROconfig.ini")); }
};

// Leaving the list applies the highlighted piece and sends its offset, accepted or refused.
TEST_F(WorkPieces, LeavingTheListAppliesTheHighlightedPiece) {
    // The second round repeats the first with the board refusing, after the end of the first round
    // has reset the highlight and reopened the list.
    for (const bool accepted : {true, false}) {
        // The value needs more than 32 bits, so all eight payload bytes of AxisAndI64 are checked.
        Piece(2).SetIntValue(-123456789012);
        Control<QListWidget>("lbWorkPieceList")->setCurrentRow(2);
        const std::string before = SavedFile();
        if (!accepted)
            Board()->InjectFault(sim::Fault::NotAccepted);
        Button("btnBack_tabWxList")->click();
        // The request, the page change, the index and the button caption are the same in both
        // rounds; only the file differs.
        EXPECT_EQ(TakeRequests(),
                  std::vector<TBytes>{Request(kSetW0xValue, AxisAndI64(1, -123456789012))});
        EXPECT_EQ(CurrentPage(), Tab("tabMain"));
        EXPECT_EQ(Link().axis(1)->mGetCurrentW0Index(), 2);
        EXPECT_EQ(Text(Row(1).W), QStringLiteral("2"));
        if (accepted)
            EXPECT_EQ(TIniFile(folder.file("DROconfig.ini"))
                          .ReadInteger("DROAxis_1Settings", "CurrentW0Index", -1),
                      2);
        else
            EXPECT_EQ(SavedFile(), before) << "a refused offset writes no file";
        Row(1).W->click();
        EXPECT_EQ(Control<QListWidget>("lbWorkPieceList")->currentRow(), 2)
            << "the highlight stays";
        // Applies row 0 and drops its request, then reopens the list, so the next round starts
        // from the same state.
        Control<QListWidget>("lbWorkPieceList")->setCurrentRow(0);
        Button("btnBack_tabWxList")->click();
        TakeRequests();
        Row(1).W->click();
    }
}

// A double click leaves the list wherever it lands on it: on an entry (which the first click
// highlighted) or on the empty part below the entries.
TEST_F(WorkPieces, DoubleClickAnywhereOnTheListLeavesIt) {
    QListWidget* list = Control<QListWidget>("lbWorkPieceList");
    QWidget* viewport = list->viewport();
    // Only a double-click event is sent, straight to the viewport, with no press or release before
    // it.
    const auto doubleClick = [viewport](QPoint at) {
        QMouseEvent event(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(QPointF(at)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    // At this size the four entries end above the bottom of the viewport, which the assertion
    // after the click confirms.
    form->ShowAtSize(QSize(800, 480));
    const QRect last = list->visualItemRect(list->item(3));
    list->setCurrentRow(1);
    doubleClick(QPoint(8, last.bottom() + 4));
    ASSERT_LT(last.bottom() + 4, viewport->height()) << "there is an empty part";
    // Piece 1 was never given an offset, so its zero is sent with axis 1.
    EXPECT_EQ(TakeRequests(), std::vector<TBytes>{Request(kSetW0xValue, AxisAndI64(1, 0))});
    EXPECT_EQ(CurrentPage(), Tab("tabMain"));
    EXPECT_EQ(Link().axis(1)->mGetCurrentW0Index(), 1);

    Row(1).W->click();
    list->setCurrentRow(3);
    // Eight pixels inside the last entry, with that entry already highlighted.
    doubleClick(list->visualItemRect(list->item(3)).topLeft() + QPoint(8, 8));
    EXPECT_EQ(TakeRequests().size(), 1u) << "one request for one double click";
    EXPECT_EQ(Link().axis(1)->mGetCurrentW0Index(), 3);
}

// Button2 opens the highlighted row 0, not piece 2; the name is shown untrimmed and the ID field
// is read-only.
TEST_F(WorkPieces, EditOpensTheHighlightedPieceWhicheverButton) {
    Piece(0).SetName("  Flange ");
    Piece(0).FSetValue(12.5);
    Piece(0).SetReferenceID(4);
    Control<QListWidget>("lbWorkPieceList")->setCurrentRow(0);
    Button("Button2")->click();
    EXPECT_EQ(CurrentPage(), Tab("tabWxItemEdit"));
    EXPECT_EQ(Control<QLineEdit>("edW0xEditID")->text(), QStringLiteral("W0"));
    EXPECT_FALSE(Control<QLineEdit>("edW0xEditID")->isEnabled());
    EXPECT_EQ(Control<QLineEdit>("edW0xEditName")->text(), QStringLiteral("  Flange "));
    EXPECT_EQ(Box("nbW0xEditOffset")->text(), QStringLiteral("12.5"));
    EXPECT_EQ(Control<QComboBox>("cbW0xEditReference")->currentText(), QStringLiteral("R0"));
    EXPECT_EQ(Control<QLabel>("lblAx0W0xOffsetUnit")->text(), QStringLiteral("degree"));
    EXPECT_TRUE(TakeRequests().empty());
}

// Saving computes the increments through the gear, halves to even, and writes the file.
TEST_F(WorkPieces, SaveComputesTheIncrementsAndWritesTheFile) {
    struct Case {
        std::uint32_t resolution, numerator;
        const char* offset;
        std::int64_t increments;
    };
    // At 7200 counts a revolution there are 20 increments per degree, so 10 gives 200 and with
    // numerator 3 gives 600; at 360 there is one per degree, so 2.5 rounds to 2, 3.5 (written with
    // a comma) to 4 and -2.5 to -2.
    const Case cases[] = {{7200, 1, "10", 200}, {7200, 3, "10", 600}, {360, 1, "2.5", 2},
                          {360, 1, "3,5", 4},   {360, 1, "-2.5", -2}, {7200, 1, "0", 0}};
    for (const Case& c : cases) {
        TTransmission& t = Link().axis(1)->mGetTransmission();
        t.EncoderResolution = c.resolution;
        t.Numerator = c.numerator;
        Control<QListWidget>("lbWorkPieceList")->setCurrentRow(3);
        Button("Button3")->click();
        Control<QLineEdit>("edW0xEditName")->setText(QStringLiteral("Gear blank"));
        Box("nbW0xEditOffset")->setText(QString::fromLatin1(c.offset));
        // Index 1 is expected back as reference ID 1.
        Control<QComboBox>("cbW0xEditReference")->setCurrentIndex(1);
        Button("btnWxItemSave")->click();
        EXPECT_EQ(Piece(3).IntValue(), c.increments) << c.offset << " x" << c.numerator;
        EXPECT_EQ(Piece(3).Name(), "Gear blank");
        EXPECT_EQ(Piece(3).ReferenceID(), 1);
        EXPECT_EQ(CurrentPage(), Tab("tabWxItemEdit")) << "the editor stays open";
        const TIniFile saved(folder.file("DROconfig.ini"));
        EXPECT_EQ(saved.ReadInt64("DROAxis_1.W3", "IntValue", -1), c.increments);
        EXPECT_EQ(saved.ReadString("DROAxis_1.W3", "Name", ""), "Gear blank");
    }
    // Six saves, and the board received no request from any of them.
    EXPECT_TRUE(TakeRequests().empty()) << "the editor sends nothing";
}

// An error in the increments stores nothing; a relation that was not chosen keeps the stored
// one; nothing highlighted opens and sends nothing.
TEST_F(WorkPieces, ErrorsChangeNothing) {
    Piece(1).SetName("kept");
    Piece(1).FSetValue(1);
    Piece(1).SetIntValue(20);
    Control<QListWidget>("lbWorkPieceList")->setCurrentRow(1);
    Button("btnEditW1")->click();
    Control<QLineEdit>("edW0xEditName")->setText(QStringLiteral("changed"));
    Box("nbW0xEditOffset")->setText(QStringLiteral("999999995904"));
    TTransmission& t = Link().axis(1)->mGetTransmission();
    // With 4294967295 counts a revolution the offset entered above overflows the increment
    // calculation.
    t.EncoderResolution = 4294967295u;
    t.Numerator = 1;
    Button("btnWxItemSave")->click(); // 2^32 / 360 increments a degree x 1e12: beyond 64 bits
    t.EncoderResolution = 7200;
    // A zero denominator makes the second save fail with its own message.
    t.Denominator = 0;
    Box("nbW0xEditOffset")->setText(QStringLiteral("2"));
    Button("btnWxItemSave")->click();
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Work piece offset out of range", "Division by zero"}));
    EXPECT_EQ(Piece(1).Name(), "kept");
    EXPECT_EQ(Piece(1).Value(), 1);
    EXPECT_EQ(Piece(1).IntValue(), 20);
    // Restored so the saves below can succeed.
    t.Denominator = 1;

    Piece(1).SetReferenceID(7); // only a damaged file holds one
    Button("btnEditW1")->click();
    // An ID the combo box does not list leaves it with no selection, and saving with none keeps
    // the stored ID.
    EXPECT_EQ(Control<QComboBox>("cbW0xEditReference")->currentIndex(), -1);
    Button("btnWxItemSave")->click();
    EXPECT_EQ(Piece(1).ReferenceID(), 7);

    // Cleared so only the messages from the empty highlight are compared.
    messages.clear();
    Row(1).W->click();
    // With no row highlighted, both the edit button and leaving the list report the index, the
    // list stays open, and nothing is sent.
    Control<QListWidget>("lbWorkPieceList")->setCurrentRow(-1);
    Button("btnEditW0")->click();
    Button("btnBack_tabWxList")->click();
    EXPECT_EQ(messages, (std::vector<std::string>{"Work piece index out of bounds",
                                                  "Work piece index out of bounds"}));
    EXPECT_EQ(CurrentPage(), Tab("tabWxList"));
    EXPECT_TRUE(TakeRequests().empty());
}

} // namespace
