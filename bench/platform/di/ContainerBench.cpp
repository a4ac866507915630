#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "platform/di/Container.h"

namespace {

using Orvik::DI::Container;
using Orvik::DI::Dependencies;

constexpr int kNodes = 20;

template <int I>
class INode {
public:
    virtual ~INode() = default;
    virtual int Depth() const = 0;
};

// Node I depends on node I-1 and node I/2: a 20-binding graph with shared sub-graphs.
template <int I>
class Node : public INode<I> {
public:
    using InjectConstructor = Dependencies<INode<I - 1>, INode<I / 2>>;
    Node(std::shared_ptr<INode<I - 1>> previous, std::shared_ptr<INode<I / 2>> half)
        : m_previous(std::move(previous)), m_half(std::move(half))
    {
    }
    int Depth() const override { return m_previous->Depth() + 1; }

private:
    std::shared_ptr<INode<I - 1>> m_previous;
    std::shared_ptr<INode<I / 2>> m_half;
};

template <>
class Node<0> : public INode<0> {
public:
    int Depth() const override { return 0; }
};

// Transient chain: node I depends on node I-1 only, so one resolve makes exactly 20 objects.
template <int I>
class Link : public INode<I> {
public:
    using InjectConstructor = Dependencies<INode<I - 1>>;
    explicit Link(std::shared_ptr<INode<I - 1>> previous) : m_previous(std::move(previous)) {}
    int Depth() const override { return m_previous->Depth() + 1; }

private:
    std::shared_ptr<INode<I - 1>> m_previous;
};

template <int... I>
void BindGraph(Container& container, std::integer_sequence<int, I...>)
{
    (container.Bind<INode<I>>().template To<Node<I>>().AsSingle(), ...);
}

template <int... I>
void BindChain(Container& container, std::integer_sequence<int, I...>)
{
    container.Bind<INode<0>>().To<Node<0>>();
    (container.Bind<INode<I + 1>>().template To<Link<I + 1>>(), ...);
}

using Root = INode<kNodes - 1>;

// Cold: a new container, 20 single bindings, the root resolved (20 objects, 39 dependency lookups).
void BM_BindAndResolveSingleGraph(benchmark::State& state)
{
    for (auto _ : state) {
        Container container;
        BindGraph(container, std::make_integer_sequence<int, kNodes>());
        container.FinishInstall();
        benchmark::DoNotOptimize(container.Resolve<Root>());
    }
}
BENCHMARK(BM_BindAndResolveSingleGraph);

// Warm: every request builds the 20-object transient chain again.
void BM_ResolveTransientChain(benchmark::State& state)
{
    Container container;
    BindChain(container, std::make_integer_sequence<int, kNodes - 1>());
    container.FinishInstall();
    for (auto _ : state) benchmark::DoNotOptimize(container.Resolve<Root>());
}
BENCHMARK(BM_ResolveTransientChain);

// Lookup only: the root of the single graph is already made.
void BM_ResolveMadeSingle(benchmark::State& state)
{
    Container container;
    BindGraph(container, std::make_integer_sequence<int, kNodes>());
    container.FinishInstall();
    container.Resolve<Root>();
    for (auto _ : state) benchmark::DoNotOptimize(container.Resolve<Root>());
}
BENCHMARK(BM_ResolveMadeSingle);

}  // namespace

BENCHMARK_MAIN();
