/*
 * Tests a registry that creates objects by a qualified name, formed as the class name with its
 * leading T changed to U, a dot, and the class name. Creators are registered by name or from a
 * class type: plain objects get constructor arguments, components get an owner. Unknown names are
 * logged and raised with the same message. CastTo checks an object's type and, when it fails,
 * names the static, target and real types; the owning overload also frees the object. The registry
 * is global, so it is cleared after every test.
 */
#include "log/UDebugHelper.h"
#include "session/URttiUtil.h"
#include "util/Exception.h"

#include <QObject>
#include <gtest/gtest.h>

class TRttiAnimal : public TObject
{
};

class TRttiDog : public TRttiAnimal
{
public:
    // Counts live dogs so a test can see whether a failed owning cast destroyed the object it was
    // given.
    static int &Alive()
    {
        static int count = 0;
        return count;
    }
    TRttiDog() { ++Alive(); }
    ~TRttiDog() override { --Alive(); }
};

class TRttiStone : public TObject
{
};

// Has the owner-taking constructor that template registration of a component class needs.
class TRttiPage : public QObject
{
public:
    explicit TRttiPage(QObject *Owner) : QObject(Owner) {}
};

namespace {

class RttiUtilTest : public ::testing::Test
{
protected:
    void TearDown() override { TRttiUtil::Clear(); }
};

// Returns the Exception message, or a marker text when the action did not throw.
QString MessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

TEST_F(RttiUtilTest, QualifiedNameJoinsUnitAndClass)
{
    EXPECT_EQ(TRttiUtil::QualifiedNameOf(QStringLiteral("TTableSourceOptions")),
              QStringLiteral("UTableSourceOptions.TTableSourceOptions"));
    EXPECT_EQ(TRttiUtil::QualifiedNameOf(QStringLiteral("T1ItemSourceSetOptions")),
              QStringLiteral("U1ItemSourceSetOptions.T1ItemSourceSetOptions"));
}

TEST_F(RttiUtilTest, RegisteredClassIsCreatedByItsQualifiedName)
{
    TRttiUtil::RegisterClass<TRttiDog>();
    ASSERT_TRUE(TRttiUtil::IsRegistered(QStringLiteral("URttiDog.TRttiDog")));
    const std::unique_ptr<TObject> dog = TRttiUtil::CreateObject(QStringLiteral("URttiDog.TRttiDog"));
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->ClassName(), QStringLiteral("TRttiDog"));
}

// The creator gets the texts passed to CreateObject. It returns a stone, so the registry does not
// check the object's type against the registered name.
TEST_F(RttiUtilTest, CreatorReceivesConstructorArguments)
{
    QStringList received;
    TRttiUtil::RegisterClass(QStringLiteral("UProbe.TProbe"), [&](const TCreateArgs &Args) {
        received = Args.Texts;
        return std::make_unique<TRttiStone>();
    });
    TRttiUtil::CreateObject(QStringLiteral("UProbe.TProbe"),
                            {{QStringLiteral("Table"), QStringLiteral("SetTypeNTo1")}});
    EXPECT_EQ(received, QStringList({QStringLiteral("Table"), QStringLiteral("SetTypeNTo1")}));
}

// The debug log is cleared first, so the error line found afterwards can only come from this
// lookup.
TEST_F(RttiUtilTest, UnknownClassIsLoggedAndRaised)
{
    TDebugHelper::Clear();
    const QString message =
        MessageOf([] { TRttiUtil::CreateObject(QStringLiteral("UNothing.TNothing")); });
    EXPECT_EQ(message, QStringLiteral("Can not find class type: UNothing.TNothing"));
    QString log;
    TDebugHelper::GetLogText(log);
    EXPECT_TRUE(log.contains(QStringLiteral("[error]\tCan not find class type: UNothing.TNothing")))
        << log.toStdString();
}

TEST_F(RttiUtilTest, NamesMatchExactly)
{
    // Lookup is case sensitive: the same name in lower case is not found.
    TRttiUtil::RegisterClass<TRttiDog>();
    EXPECT_EQ(MessageOf([] { TRttiUtil::CreateObject(QStringLiteral("urttidog.trttidog")); }),
              QStringLiteral("Can not find class type: urttidog.trttidog"));
}

TEST_F(RttiUtilTest, ComponentIsCreatedWithItsOwner)
{
    // The registry passes the owner through to the creator, and the creator sets the parent.
    TRttiUtil::RegisterComponentClass(QStringLiteral("UPage.TPage"), [](QObject *Owner) {
        auto *page = new QObject(Owner);
        page->setObjectName(QStringLiteral("page"));
        return page;
    });
    QObject owner;
    QObject *page = TRttiUtil::CreateComponent(QStringLiteral("UPage.TPage"), &owner);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parent(), &owner);
    // An unknown component name raises the same message as an unknown object name.
    EXPECT_EQ(MessageOf([&] { TRttiUtil::CreateComponent(QStringLiteral("UPage.TOther"), &owner); }),
              QStringLiteral("Can not find class type: UPage.TOther"));
}

TEST_F(RttiUtilTest, ComponentClassIsRegisteredUnderItsQualifiedName)
{
    TRttiUtil::RegisterComponentClass<TRttiPage>();
    QObject owner;
    QObject *page = TRttiUtil::CreateComponent(QStringLiteral("URttiPage.TRttiPage"), &owner);
    EXPECT_NE(dynamic_cast<TRttiPage *>(page), nullptr);
    EXPECT_EQ(page->parent(), &owner);
}

// CastTo accepts the exact class and any base class, and a null pointer passes through as null
// instead of raising.
TEST_F(RttiUtilTest, CastToAcceptsTheClassAndItsDescendants)
{
    TRttiDog dog;
    TObject *object = &dog;
    EXPECT_EQ(TRttiUtil::CastTo<TRttiAnimal>(object), &dog);
    EXPECT_EQ(TRttiUtil::CastTo<TRttiDog>(object), &dog);
    EXPECT_EQ(TRttiUtil::CastTo<TRttiDog>(nullptr), nullptr);
}

TEST_F(RttiUtilTest, FailedCastNamesTargetAndRealType)
{
    TRttiStone stone;
    // The message names the static type TObject, the target type and the object's real type.
    EXPECT_EQ(MessageOf([&] { TRttiUtil::CastTo<TRttiAnimal>(&stone); }),
              QStringLiteral("Cast Error: TObject to TRttiAnimal, Real type: TRttiStone"));
}

// When the cast fails, the owning overload destroys the object before raising, so the live count
// returns to its earlier value.
TEST_F(RttiUtilTest, FailedOwningCastFreesTheObject)
{
    const int before = TRttiDog::Alive();
    const QString message = MessageOf([] {
        TRttiUtil::CastTo<TRttiStone>(std::unique_ptr<TObject>(new TRttiDog()));
    });
    EXPECT_EQ(message, QStringLiteral("Cast Error: TObject to TRttiStone, Real type: TRttiDog"));
    EXPECT_EQ(TRttiDog::Alive(), before);
}

} // namespace
