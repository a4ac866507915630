/*
 * Checks that a CustomConverter lets the container build the objects of one family, here IPart,
 * while the storage codec reads a document. The converter is put in place through a CreatorScope;
 * reading then obtains the object from the container and fills its reflected members. The second
 * test calls Create directly for the two outcomes that give no usable part.
 */
#include <gtest/gtest.h>

#include "core/storage/CustomConverter.h"
#include "core/storage/StorableTypes.h"
#include "platform/di/Container.h"
#include "tests/support/HeadlessWorld.h"

using namespace Orvik::Storage;

namespace ConverterData {

class IPart : public IStorable {};

/// Carries a value that only the container gives.
class Engine final : public IPart {
public:
    int m_power = 1;
    // Left out of Reflect, so a document cannot set it; its text after reading shows which object
    // was filled.
    std::string m_serial = "unset";
    static void Reflect(StorableBuilder<Engine>& t) { t.Member("m_power", &Engine::m_power); }
};

class Sticker final : public IStorable {
public:
    static void Reflect(StorableBuilder<Sticker>&) {}
};

class Car final : public IStorable {
public:
    std::shared_ptr<IPart> m_engine;
    std::shared_ptr<Sticker> m_sticker;
    static void Reflect(StorableBuilder<Car>& t) { t.Member("m_engine", &Car::m_engine).Member("m_sticker", &Car::m_sticker); }
};

}  // namespace ConverterData

using namespace ConverterData;

TEST(CustomConverter, ReadingResolvesTheFamilyFromTheContainer)
{
    Engine::Testing::HeadlessWorld world;
    StorableTypes::Register<ConverterData::Engine>();
    StorableTypes::Register<Sticker>();
    StorableTypes::Register<Car>();
    Orvik::DI::Container container;
    container.Bind<ConverterData::Engine>().FromMethod([](Orvik::DI::Resolver&) {
        auto engine = std::make_shared<ConverterData::Engine>();
        engine->m_serial = "from the container";
        return engine;
    });
    container.FinishInstall();

    CustomConverter<IPart> converter(container);
    // Declared after the converter, so the scope ends before the converter is destroyed.
    StorableTypes::CreatorScope scope(converter.AsCreator());
    std::shared_ptr<Car> car;
    const Document document = Document::parse(R"({"m_engine": {"$type": "ConverterData.Engine", "m_power": 9}, "m_sticker": {}})");
    StorageCodec<std::shared_ptr<Car>>::Read(document, car, "$");
    // The sticker is outside the family and has no binding, yet it is made: its declared class is
    // enough for the empty object.
    ASSERT_TRUE(car && car->m_engine && car->m_sticker);
    const auto& engine = static_cast<ConverterData::Engine&>(*car->m_engine);
    EXPECT_EQ(engine.m_serial, "from the container");
    EXPECT_EQ(engine.m_power, 9);  // then filled from the document
}

TEST(CustomConverter, NothingResolvedGivesNothingAndAForeignObjectIsACastFailure)
{
    Engine::Testing::HeadlessWorld world;
    StorableTypes::Register<ConverterData::Engine>();
    StorableTypes::Register<Sticker>();
    Orvik::DI::Container container;
    container.Bind<Sticker>().ToSelf();
    container.FinishInstall();
    CustomConverter<IPart> converter(container);
    // Engine has no binding, which gives null. Sticker is bound and resolves, but it is no IPart,
    // so the cast throws.
    EXPECT_EQ(converter.Create(typeid(ConverterData::Engine)), nullptr);
    EXPECT_THROW(converter.Create(typeid(Sticker)), std::bad_cast);
}
