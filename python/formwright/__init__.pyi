"""Type stubs of formwright: what the compiled module and the package offer."""

import os
from typing import Callable, Literal, Optional, Tuple, Union

import numpy as np
import numpy.typing as npt

__version__: str
__all__: list[str]

vertices: npt.NDArray[np.float64]
faces: npt.NDArray[np.int32]

_Path = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]
_Threads = Union[int, Literal["auto"]]

class Run:
    def __init__(
        self,
        *,
        seed: Optional[int] = None,
        randomize: bool = False,
        offset: float = 0.1,
        mutation: int = 40,
        angle_factor: Optional[float] = None,
        length_factor: Optional[float] = None,
        cross: Literal["swap", "blend"] = "blend",
        mutate: Literal["simple", "depth"] = "simple",
        threads: _Threads = "auto",
        history: bool = True,
    ) -> None: ...
    def step(
        self,
        n: int = 1,
        callback: Optional[Callable[[Run], object]] = None,
        every: int = 1,
    ) -> None: ...
    @property
    def seed(self) -> int: ...
    @property
    def iterations(self) -> int: ...
    offset: float
    mutation: int
    angle_factor: float
    length_factor: float
    cross: Literal["swap", "blend"]
    mutate: Literal["simple", "depth"]
    threads: _Threads
    @property
    def records(self) -> np.ndarray: ...
    @property
    def fitness(self) -> npt.NDArray[np.float64]: ...
    @property
    def anglefit(self) -> npt.NDArray[np.float64]: ...
    @property
    def lengthfit(self) -> npt.NDArray[np.float64]: ...
    @property
    def genes(self) -> npt.NDArray[np.float64]: ...
    @property
    def best(self) -> np.record: ...
    @property
    def history(self) -> np.ndarray: ...
    def save(self, path: _Path) -> None: ...
    def dump(self, path: _Path) -> None: ...
    def write_obj(self, path: _Path, all: bool = False) -> None: ...
    def plot(self, path: _Path, size: Tuple[int, int] = (1200, 800)) -> None: ...
    def snapshot(
        self,
        path: _Path,
        size: Tuple[int, int] = (1024, 768),
        program: Optional[str] = None,
    ) -> None: ...
    def copy(self) -> Run: ...
    def __copy__(self) -> Run: ...
    def __deepcopy__(self, memo: object) -> Run: ...

def load(path: _Path, *, threads: _Threads = "auto", history: bool = True) -> Run: ...
